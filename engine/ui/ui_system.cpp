#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace bp {

UiSystem::UiSystem(Engine& engine) : engine_(engine), fonts_(engine.assets(), engine.log()) {
  engine.provide<FontCache>(&fonts_);
}

UiSystem::~UiSystem() {
  if (engine_.service<FontCache>() == &fonts_) engine_.provide<FontCache>(nullptr);
}

namespace {
// The rectangle a child is laid out in: its parent's size and rectangle minimum.
struct Frame {
  Vec2 size{0, 0};
  Vec2 rectMin{0, 0};
};

// Top-down: each element gets its parent's frame, so a tree costs one size per element.
void visit(SceneObject& o, const Frame& parent, std::vector<Graphic*>& out) {
  if (!o.activeInHierarchy() || o.destroyPending()) return;
  Frame frame;  // a parent without a RectTransform is a zero-sized point at its origin
  if (auto* rt = o.getComponent<RectTransform>()) {
    rt->syncLayout(parent.size, parent.rectMin);
    const Vec2 size = rt->sizeIn(parent.size);
    frame = {size, -rt->pivot() * size};
  } else if (auto* c = o.getComponent<Canvas>(); c && !o.transform().parent()) {
    frame = {c->size(), {0, 0}};
  }
  for (auto& c : o.components())
    if (auto* s = componentAs<Selectable>(c.get()); s && !c->destroyPending()) s->refreshTint();
  for (auto& c : o.components())
    if (auto* g = componentAs<Graphic>(c.get()); g && !c->destroyPending() && g->enabled()) out.push_back(g);
  // Index loop: layout never changes the tree, but keep the walk safe if it did.
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i) visit(children[i]->gameObject(), frame, out);
}
}  // namespace

void UiSystem::collect(Engine& engine, std::vector<Graphic*>& out) {
  // The UI trees are root objects with an enabled Canvas or RectTransform (a canvas below
  // another is ignored); the enabled-component lists spare a walk over every object.
  std::vector<Root>& roots = roots_;
  roots.clear();
  auto add = [&](SceneObject* r) {
    if (r->transform().parent() || r->destroyPending()) return;
    for (const Root& x : roots)
      if (x.object == r) return;
    Canvas* c = r->getComponent<Canvas>();
    if (c && !c->isActiveAndEnabled()) c = nullptr;
    if (c) c->apply();
    roots.push_back({r, c ? c->sortingOrder : 0});
  };
  for (Component* c : engine.enabledOfType<Canvas>()) add(&c->gameObject());
  for (Component* c : engine.enabledOfType<RectTransform>())
    if (!c->gameObject().transform().parent()) add(&c->gameObject());
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
  out.clear();
  const Screen& s = engine.screen();
  const Frame screen{Vec2(static_cast<float>(s.width), static_cast<float>(s.height)), {0, 0}};
  for (auto& r : roots) visit(*r.object, screen, out);
}

void UiSystem::layout(Engine& engine) { collect(engine, scratch_); }

std::vector<Graphic*> UiSystem::raycastAll(Vec2 p) {
  std::vector<Graphic*> order;
  collect(engine_, order);
  std::vector<Graphic*> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    if (RectTransform* rt = g->rectTransform(); rt && rt->contains(p)) hits.push_back(g);
  }
  return hits;
}

SceneObject* UiSystem::raycast(Vec2 p) {
  auto hits = raycastAll(p);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

SceneObject* UiSystem::receiverFor(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    for (auto& c : o->components())
      if (!c->destroyPending() && c->enabled() && !dynamic_cast<PassiveUi*>(c.get())) return o;
  return nullptr;
}

void UiSystem::send(Engine& engine, SceneObject* target, Hook hook, const PointerEvent& e) {
  if (!target || !target->activeInHierarchy()) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->destroyPending() || !c->isActiveAndEnabled() || !engine.mayRun(*c)) continue;
    switch (hook) {
      case Hook::Down: engine.guarded(*c, "onPointerDown", [&] { c->onPointerDown(e); }); break;
      case Hook::Up: engine.guarded(*c, "onPointerUp", [&] { c->onPointerUp(e); }); break;
      case Hook::Click: engine.guarded(*c, "onPointerClick", [&] { c->onPointerClick(e); }); break;
      case Hook::BeginDrag: engine.guarded(*c, "onBeginDrag", [&] { c->onBeginDrag(e); }); break;
      case Hook::Drag: engine.guarded(*c, "onDrag", [&] { c->onDrag(e); }); break;
      case Hook::EndDrag: engine.guarded(*c, "onEndDrag", [&] { c->onEndDrag(e); }); break;
    }
  }
}

void UiSystem::dispatchPointerEvents(Engine& engine) {
  layout(engine);
  Input* input = engine.service<Input>();
  if (!input) return;
  std::vector<int> seen;
  const auto touches = input->touches();  // copied: handlers may feed input
  for (const Touch& t : touches) {
    seen.push_back(t.fingerId);
    PointerState& st = pointers_[t.fingerId];
    PointerEvent e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.deltaPosition;
    if (t.phase == TouchPhase::Began) {
      e.hit = raycast(t.position);
      st = PointerState{Ref<SceneObject>(receiverFor(e.hit)), t.position, false};
      e.pressPosition = t.position;
      e.pressed = st.press.get();
      send(engine, st.press.get(), Hook::Down, e);
      continue;
    }
    SceneObject* press = st.press.get();
    e.pressPosition = st.pressPosition;
    e.pressed = press;
    if (!press) {
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) pointers_.erase(t.fingerId);
      continue;
    }
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      if (!st.dragging && glm::distance(t.position, st.pressPosition) >= kDragThreshold) {
        st.dragging = true;
        e.dragging = true;
        e.hit = raycast(t.position);
        send(engine, press, Hook::BeginDrag, e);
      }
      if (st.dragging && t.phase == TouchPhase::Moved) {
        e.dragging = true;
        if (!e.hit) e.hit = raycast(t.position);
        send(engine, press, Hook::Drag, e);
      }
      continue;
    }
    // Ended or canceled.
    const bool wasDragging = st.dragging;
    e.dragging = wasDragging;
    e.hit = raycast(t.position);
    pointers_.erase(t.fingerId);
    send(engine, press, Hook::Up, e);
    if (t.phase == TouchPhase::Ended && receiverFor(e.hit) == press) {
      // Developer runs say which element took each click (docs/ui-check.md relies on it).
      if (engine.config().devMode) engine.log().write("ui: click '" + press->name() + "'");
      send(engine, press, Hook::Click, e);
    }
    if (wasDragging) send(engine, press, Hook::EndDrag, e);
  }
  // Pointers the input forgot (a reset) end without events.
  for (auto it = pointers_.begin(); it != pointers_.end();)
    it = std::find(seen.begin(), seen.end(), it->first) == seen.end() ? pointers_.erase(it) : std::next(it);
}

void UiSystem::render(Engine& engine) {
  if (!sink_ && !keepOverlay_) {
    layout(engine);
    return;
  }
  collect(engine, scratch_);
  overlay_.clear();
  for (Graphic* g : scratch_)
    if (g->drawColor().a > 0) g->draw(overlay_);
  if (sink_) sink_(overlay_);
}

}  // namespace bp
