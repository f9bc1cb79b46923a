/*
 * Small helpers through which level scripts reach labels, sounds, bodies and scene objects.
 */
#include "game/level/engine_links.h"

#include "engine/core/engine.h"

void setText(const LabelRef& label, const std::string& text) { (void)label; (void)text; }
std::string textOf(const LabelRef& label) { return {}; }

void showObject(const bp::Ref<bp::SceneObject>& o, bool shown) {
  // An empty reference is skipped, so callers need not check optional panels.
  if (bp::SceneObject* obj = o.get()) obj->setActive(shown);
}

void play(const SoundRef& source) {}
void playClip(const SoundRef& source, const ClipName& clip) {}
SoundRef addFlatSource(bp::SceneObject& owner) { return SoundRef(&owner); }
void setMaterialColor(const RendererRef& renderer, const bp::Color& c) {}
void freezeBody(bp::SceneObject* object) {}
// The lookup may find no player, so freezeBody() has to accept null.
void freezePlayer(bp::Engine& engine) { freezeBody(engine.findWithTag("Player")); }
