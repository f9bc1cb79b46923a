/*
 * Lets the player rebind the driving keys, one row per action and one chip per key slot. A click
 * on a chip calls Listen(), update() then waits for a key and tries it on the map, and an accepted
 * change goes through apply() to the store, to CarInput and back to the rows. The state shared by
 * these steps is map_, the keys in force, and listenAction_, which is Count while no key is
 * awaited. Without a keyboard the content is hidden and no rows are built.
 */
#include "game/controls/key_bindings_panel.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/vehicle/car_input.h"

using bp::SceneObject;

namespace {

constexpr std::string_view kPrompt = "Press a key\u2026";
constexpr std::string_view kEmptySlot = "\u2013";  // a slot without a key: tap to add one

// Looks at direct children only and returns the first match, so the template's parts must sit at
// the level where they are sought.
SceneObject* childNamed(SceneObject& o, std::string_view name) {
  for (bp::Transform* c : o.transform().children())
    if (c->gameObject().name() == name) return &c->gameObject();
  return nullptr;
}

template <class T>
T* componentOfChild(SceneObject* o, std::string_view name) {
  SceneObject* c = o ? childNamed(*o, name) : nullptr;
  return c ? c->getComponent<T>() : nullptr;
}

}  // namespace

void KeyBindingsPanel::describe(bp::TypeBuilder& t) {
  t.needs("Content", &KeyBindingsPanel::Content)
      .needs("Rows", &KeyBindingsPanel::Rows)
      .needs("rowTemplate", &KeyBindingsPanel::rowTemplate)
      .field("rowHeight", &KeyBindingsPanel::rowHeight)
      .field("carInput", &KeyBindingsPanel::carInput)
      .op("ResetKeys", &KeyBindingsPanel::ResetKeys);
}

void KeyBindingsPanel::awake() {
  const bp::Platform* platform = engine().service<bp::Platform>();
  keyboard_ = platform && platform->hasKeyboard();
  // Hiding a child here is safe: this object's own children are switched on after its components.
  if (!keyboard_) showObject(Content, false);
}

// The rows are made once the panel is up: a copy made while its parent is still being switched
// on would wake later and go back to the template's place.
void KeyBindingsPanel::start() {
  if (!keyboard_) return;
  buildRows();
  show();
}

void KeyBindingsPanel::buildRows() {
  SceneObject* parent = Rows.get();
  if (!parent || !rowTemplate) return;
  for (int a = 0; a < kKeyActions; ++a) {
    const auto action = static_cast<KeyAction>(a);
    SceneObject* row = engine().instantiate(*rowTemplate, parent);
    // Rows not built keep empty references, which show() passes over.
    if (!row) return;
    row->setName(std::string(actionName(action)));
    // Rows go downwards from the top: with a rowHeight of 40 the third row (a = 2) sits at y =
    // -80.
    if (auto* rt = row->getComponent<bp::RectTransform>()) rt->setAnchoredPosition({0, -rowHeight * static_cast<float>(a)});
    if (auto* label = componentOfChild<bp::Text>(row, "Action")) label->setText(std::string(actionLabel(action)));
    Row& r = rows_[static_cast<size_t>(a)];
    r.prompt = componentOfChild<bp::Text>(row, "Prompt");
    for (int s = 0; s < KeyMap::kSlots; ++s) {
      SceneObject* chip = childNamed(*row, "Key" + std::to_string(s));
      // The template may have fewer chips than there are slots; those slots are simply not shown.
      if (!chip) continue;
      r.keys[s] = chip;
      r.keyLabels[s] = componentOfChild<bp::Text>(chip, "Label");
      // The action and slot are captured by value, since the loop variables are gone by the time
      // of a click.
      if (auto* b = chip->getComponent<bp::Button>()) b->addOnClick([this, action, s] { Listen(action, s); });
    }
  }
}

void KeyBindingsPanel::onEnable() {
  if (!keyboard_) return;
  // CarInput read the store when the scene started; without one, read it here.
  if (const CarInput* in = carInput.get()) {
    map_ = in->keyMap();
  } else {
    std::string problem;
    map_ = KeyMap::load(engine().service<bp::Store>(), &problem);
    if (!problem.empty()) debugLog("KeyBindings: " + problem + "; using the default keys");
  }
  listenAction_ = KeyAction::Count;
  // On an enable that comes before start() there are no rows yet and this changes nothing; start()
  // calls it again once they are built.
  show();
}

// Drops a pending request, so a key pressed after the panel comes back is not taken for it.
void KeyBindingsPanel::onDisable() { listenAction_ = KeyAction::Count; }

void KeyBindingsPanel::Listen(KeyAction action, int slot) {
  if (action >= KeyAction::Count || slot < 0 || slot >= KeyMap::kSlots) return;
  listenAction_ = action;
  listenSlot_ = slot;
  show();
  // Set anew each time, because a refused key may have left its "In use" message in this prompt.
  setText(rows_[static_cast<size_t>(action)].prompt, std::string(kPrompt));
}

void KeyBindingsPanel::StopListening() {
  listenAction_ = KeyAction::Count;
  show();
}

void KeyBindingsPanel::ResetKeys() {
  listenAction_ = KeyAction::Count;
  apply(KeyMap::defaults());
}

void KeyBindingsPanel::update() {
  if (!listening()) return;
  const bp::Input* in = engine().service<bp::Input>();
  const bp::Key k = in ? in->firstKeyDown() : bp::Key::None;
  if (k == bp::Key::None) return;
  // Tested before bind(), so Escape cancels and cannot be assigned to an action here.
  if (k == bp::Key::Escape) {
    StopListening();
    return;
  }
  // The change is tried on a copy: map_ keeps the old keys until it is accepted, and the LastKey
  // case can still ask it who holds the key.
  KeyMap m = map_;
  switch (m.bind(listenAction_, listenSlot_, k)) {
    case KeyMap::Change::Bound:
      listenAction_ = KeyAction::Count;
      apply(m);
      break;
    case KeyMap::Change::Same:
      StopListening();
      break;
    // The key is passed over and the panel goes on listening.
    case KeyMap::Change::Reserved:
      break;
    case KeyMap::Change::LastKey:
      // Taking it would leave that action without a key: say whose it is and wait for another.
      setText(rows_[static_cast<size_t>(listenAction_)].prompt,
              "In use: " + std::string(actionLabel(map_.actionOf(k))));
      break;
  }
}

// Callers clear listenAction_ first, because show() reads it to decide which row still displays
// its prompt.
void KeyBindingsPanel::apply(const KeyMap& m) {
  map_ = m;
  map_.save(engine().service<bp::Store>());
  if (CarInput* in = carInput.get()) in->setKeyMap(map_);
  show();
}

void KeyBindingsPanel::show() {
  for (int a = 0; a < kKeyActions; ++a) {
    const auto action = static_cast<KeyAction>(a);
    Row& r = rows_[static_cast<size_t>(a)];
    // The row being asked about shows its prompt in place of its chips; the other rows show their
    // chips.
    const bool asking = action == listenAction_;
    showObject(r.prompt, asking);
    for (int s = 0; s < KeyMap::kSlots; ++s) {
      showObject(r.keys[s], !asking);
      const bp::Key k = map_.keys(action)[static_cast<size_t>(s)];
      setText(r.keyLabels[s], k == bp::Key::None ? std::string(kEmptySlot) : keyLabel(k));
    }
  }
}
