/*
 * Asks for the back key each frame and runs onBack's bindings.
 */
#include "game/frontend/back_key.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

void BackKey::update() {
  auto* input = engine().service<bp::Input>();
  if (input && input->backPressed()) bp::invokeAll(onBack);
}
