/*
 * Level components reach text, objects, sounds, lights and materials through these calls, each of
 * which resolves its target to a pointer and acts only when there is one. Nothing is remembered
 * between calls: the toggles read the current state from the engine object and write its opposite.
 * Readers fall back to a fixed value, namely an empty string, false or white.
 */
#include "game/common/engine_links.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"

void setText(const LabelRef& label, const std::string& text) {
  if (bp::Text* t = label.get()) t->setText(text);
}
std::string textOf(const LabelRef& label) {
  const bp::Text* t = label.get();
  return t ? t->text : std::string();
}

void showObject(const bp::Ref<bp::SceneObject>& o, bool shown) {
  if (bp::SceneObject* obj = o.get()) obj->setActive(shown);
}

void toggleShown(const bp::Ref<bp::SceneObject>& o) {
  if (bp::SceneObject* obj = o.get()) obj->setActive(!obj->activeSelf());
}

void showObject(const LabelRef& label, bool shown) {
  if (bp::Text* t = label.get()) t->gameObject().setActive(shown);
}

void play(const SoundRef& source) {
  if (bp::AudioSource* s = source.get()) s->play();
}

void playClip(const SoundRef& source, const ClipName& clip) {
  if (bp::AudioSource* s = source.get()) {
    // The clip stays on the source, so a later play() on it starts this one and not the earlier
    // clip.
    s->setClip(clip);
    s->play();
  }
}

SoundRef addFlatSource(bp::SceneObject& owner) {
  auto& s = owner.addComponent<bp::AudioSource>();
  s.spatialBlend = 0;
  s.playOnAwake = false;
  s.loop = false;
  return SoundRef(&s);
}

void toggleLight(const LightRef& light) {
  if (bp::Light* l = light.get()) l->setEnabled(!l->enabled());
}
bool lightOn(const LightRef& light) {
  const bp::Light* l = light.get();
  return l && l->enabled();
}

void setMaterialColor(const RendererRef& renderer, const bp::Color& c) {
  bp::MeshRenderer* r = renderer.get();
  // Called every frame: copy the material only when the colour actually changes.
  if (!r || (r->sharedMaterial() && r->sharedMaterial()->color() == c)) return;
  // material() is what gives the renderer its own copy, so it comes after the comparison through
  // sharedMaterial(). A renderer with no shared material also gets here, having no colour to
  // compare.
  r->material().setColor(c);
}
bp::Color materialColor(const RendererRef& renderer) {
  const bp::MeshRenderer* r = renderer.get();
  return r && r->sharedMaterial() ? r->sharedMaterial()->color() : bp::Color::white();
}

void freezeBody(bp::SceneObject* object) {
  if (!object) return;
  if (auto* body = object->getComponent<bp::Rigidbody>()) body->setKinematic(true);
}
void freezePlayer(bp::Engine& engine) { freezeBody(engine.findWithTag("Player")); }
