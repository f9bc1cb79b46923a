/*
 * Sets normal clock speed on start, then leaves for backScene on the back key or through Back().
 */
#include "game/controls/layout_editor_screen.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/common/engine_links.h"

void LayoutEditorScreen::start() { time().setTimeScale(1); }

void LayoutEditorScreen::update() {
  const bp::Input* input = engine().service<bp::Input>();
  if (input && input->backPressed()) Back();
}

void LayoutEditorScreen::Back() {
  // Further presses while the scene loads must not request it again.
  if (leaving_) return;
  leaving_ = true;
  showObject(Loading, true);
  engine().scenes().load(backScene);
}
