/*
 * Keeps flat lists of UI roots, graphics and controls, and runs layout, hit tests, pointer events
 * and drawing from them. Components mark the lists stale or queue a subtree; layout() then
 * rebuilds the lists, fits canvases and drains the queue. Pointer dispatch, raycasts and render
 * each call layout() first, so they work on current positions. Per-finger state in pointers_ ties
 * a press to its later moves and release.
 */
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
  // Text looks the font cache up as a service when it draws.
  engine.provide<FontCache>(&fonts_);
}

UiSystem::~UiSystem() {
  // Withdraws the service only if it is still this cache, so a replacement stays registered.
  if (engine_.service<FontCache>() == &fonts_) engine_.provide<FontCache>(nullptr);
}

std::uint64_t UiSystem::generation() const {
  const Screen& s = engine_.screen();
  // The size change is noticed on demand, by whoever asks first, which is why these members are
  // mutable.
  if (s.width != seenWidth_ || s.height != seenHeight_) {
    seenWidth_ = s.width;
    seenHeight_ = s.height;
    ++generation_;
  }
  return generation_;
}

void UiSystem::relayout(SceneObject& subtree) {
  if (auto* rt = subtree.getComponent<RectTransform>()) {
    // The flag keeps a rectangle from being queued twice. Objects without a RectTransform have no
    // flag and may appear more than once.
    if (rt->queued()) return;
    rt->setQueued(true);
  }
  pending_.emplace_back(&subtree);
}

void UiSystem::noteListsChanged(const Component& c) {
  if (UiSystem* ui = c.engine().service<UiSystem>()) ui->listsChanged();
}

namespace {
// What the walk visits and what the lists hold are the same objects: active, not on their way out.
bool live(const SceneObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }

// Parents before children, later siblings after; inactive subtrees are left out.
void listTree(SceneObject& o, std::vector<Graphic*>& graphics, std::vector<Selectable*>& selectables) {
  if (!live(o)) return;
  for (auto& c : o.components()) {
    if (c->destroyPending()) continue;
    if (auto* s = componentAs<Selectable>(c.get())) selectables.push_back(s);
    if (auto* g = componentAs<Graphic>(c.get()); g && g->enabled()) graphics.push_back(g);
  }
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i) listTree(children[i]->gameObject(), graphics, selectables);
}
}  // namespace

void UiSystem::rebuildLists(Engine& engine) {
  listsStale_ = false;
  ++stats_.lists;
  // The UI trees are root objects with an enabled Canvas or RectTransform (a canvas below
  // another is ignored); the enabled-component lists spare a walk over every object.
  roots_.clear();
  auto add = [&](SceneObject* r) {
    if (r->transform().parent() || r->destroyPending()) return;
    // An object with both a Canvas and a RectTransform turns up in both enabled lists but must be
    // a root only once.
    for (const Root& x : roots_)
      if (x.object == r) return;
    Canvas* c = r->getComponent<Canvas>();
    if (c && !c->isActiveAndEnabled()) c = nullptr;
    roots_.push_back({r, c, c ? c->sortingOrder() : 0});
  };
  for (Component* c : engine.enabledOfType<Canvas>()) add(&c->gameObject());
  for (Component* c : engine.enabledOfType<RectTransform>())
    if (!c->gameObject().transform().parent()) add(&c->gameObject());
  // Stable, so roots with equal sortingOrder keep the order in which they were added.
  std::stable_sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
  graphics_.clear();
  selectables_.clear();
  for (const Root& r : roots_) listTree(*r.object, graphics_, selectables_);
}

void UiSystem::syncTree(SceneObject& o) {
  if (!live(o)) return;
  if (auto* rt = o.getComponent<RectTransform>()) {
    rt->syncLayout();
    // Clearing the flag here lets layout() skip a descendant that was queued separately.
    rt->setQueued(false);
    ++stats_.syncs;
  }
  // Index loop: layout never changes the tree, but keep the walk safe if it did.
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i) syncTree(children[i]->gameObject());
}

void UiSystem::layout(Engine& engine) {
  if (listsStale_) rebuildLists(engine);
  const std::uint64_t now = generation();
  // laidOut_ starts at 0 and the generation at 1, so the first layout covers every root.
  const bool resized = now != laidOut_;
  laidOut_ = now;
  for (const Root& r : roots_) {
    // Canvases are fitted before the queue is drained, so what is queued in this loop is handled
    // in the same pass.
    if (r.canvas && r.canvas->needsApply(now)) {
      r.canvas->apply();
      ++stats_.canvases;
    }
    if (resized) relayout(*r.object);
  }
  // Index loop: bringing one subtree along never queues another, but stay safe if it did.
  for (size_t i = 0; i < pending_.size(); ++i) {
    SceneObject* o = pending_[i].get();
    // The object was destroyed after it was queued.
    if (!o) continue;
    RectTransform* rt = o->getComponent<RectTransform>();
    // Already brought along with a queued ancestor.
    if (rt && !rt->queued()) continue;
    syncTree(*o);
    // Hidden: it is queued again when shown.
    if (rt) rt->setQueued(false);
  }
  pending_.clear();
}

std::vector<Graphic*> UiSystem::raycastAll(Vec2 p) {
  layout(engine_);
  std::vector<Graphic*> hits;
  // The list is in drawing order, so walking it backwards yields the topmost graphic first.
  for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget || !g->isActiveAndEnabled() || g->destroyPending() || g->gameObject().destroyPending())
      continue;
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
  // Held as Refs in a separate list, because a handler may add or destroy components of the
  // target; each is checked again just before its call.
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
    // Creates an empty state for an unknown finger. If its Began was never handled, press stays
    // null and the touch is ignored until it ends.
    PointerState& st = pointers_[t.fingerId];
    PointerEvent e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.deltaPosition;
    if (t.phase == TouchPhase::Began) {
      e.hit = raycast(t.position);
      // Stored even when nothing was hit, so the finger's later phases find a null press and send
      // nothing.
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
      // Measured from the press point, not per frame, so slow movement adds up. A press at
      // (100,100) now at (103,104) is 5 away and starts a drag.
      if (!st.dragging && glm::distance(t.position, st.pressPosition) >= kDragThreshold) {
        st.dragging = true;
        e.dragging = true;
        e.hit = raycast(t.position);
        send(engine, press, Hook::BeginDrag, e);
      }
      // The frame that begins a drag also sends the first drag event if the finger moved.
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
    // Erased before any handler runs. st dangles from here on, which is why press and wasDragging
    // were copied out.
    pointers_.erase(t.fingerId);
    send(engine, press, Hook::Up, e);
    // Compares receivers, not the graphics hit, so releasing over a button's label still clicks
    // the button. A canceled touch gets up and end-drag but no click.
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
  // What the frame's updates changed is laid out now, so that it is in place by the frame's end.
  layout(engine);
  if (!sink_ && !keepOverlay_) return;
  // Controls refresh their tints before the graphics are drawn, so the draw list carries this
  // frame's colours.
  for (Selectable* s : selectables_)
    if (!s->destroyPending() && live(s->gameObject())) s->refreshTint();
  overlay_.clear();
  // Fully transparent graphics add no quads, such as the checkmark of a toggle that is off.
  for (Graphic* g : graphics_)
    if (g->isActiveAndEnabled() && !g->destroyPending() && !g->gameObject().destroyPending() && g->drawColor().a > 0)
      g->draw(overlay_);
  if (sink_) sink_(overlay_);
}

}  // namespace bp
