// Trigger and collision events: the touching pairs of one step compared with the last.

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_world.h"

namespace bp::physics_detail {

// The smaller id always lands in the high half, so the order of the arguments does not matter: (7,
// 2) and (2, 7) both give 2 << 32 | 7. dropPairs takes the halves apart again.
uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

namespace {

using Impl = PhysicsWorld::Impl;
enum class TriggerEvent { Enter, Stay, Exit };

// Null both for a static collider and for one that has no slot.
BodySlot* bodyOf(const Collider& c) { return c.slot() ? c.slot()->body : nullptr; }

// Calls `f` on every running component of the collider's object and, for a collider below a
// body, of the body's object.
template <class F>
void sendTo(Engine& engine, Collider& self, BodySlot* body, const char* hook, F&& f) {
  auto callOn = [&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    auto& comps = o.components();
    // Hooks may add or remove components while this runs. Fixing n keeps components added by a
    // hook from hearing this event, and testing the live size as well keeps the index in range
    // after a removal.
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c->isActiveAndEnabled() && !c->destroyPending()) engine.guarded(*c, hook, [&] { f(*c); });
    }
  };
  SceneObject& own = self.gameObject();
  SceneObject* bodyObject = body ? &body->rb->gameObject() : nullptr;
  callOn(own);
  // When the body sits on the collider's own object, the second call is skipped so that its
  // components hear the event once.
  if (bodyObject && bodyObject != &own) callOn(*bodyObject);
}

void sendTrigger(Engine& engine, TriggerEvent ev, Collider& self, Collider& other) {
  switch (ev) {
    case TriggerEvent::Enter:
      return sendTo(engine, self, bodyOf(self), "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(other); });
    case TriggerEvent::Stay:
      return sendTo(engine, self, bodyOf(self), "onTriggerStay", [&](Component& c) { c.onTriggerStay(other); });
    case TriggerEvent::Exit:
      return sendTo(engine, self, bodyOf(self), "onTriggerExit", [&](Component& c) { c.onTriggerExit(other); });
  }
}

// Velocity of a point on a moving body: the linear part plus spin crossed with the arm from the
// center of mass. With a velocity of 0, a spin of (0, 0, 2) and an arm of (1, 0, 0), it is (0, 2,
// 0). A static collider counts as at rest.
Vec3 preStepVelocityAt(const ColliderSlot& s, const Vec3& p) {
  if (!s.body) return Vec3(0);
  const Vec3 com = toVec(s.body->body->getCenterOfMassPosition());
  return s.body->preVelocity + glm::cross(s.body->preAngularVelocity, p - com);
}

// What `self` is told about `other`.
Collision describe(const ColliderSlot& other, const std::vector<ContactPoint>& contacts, const Vec3& relVel) {
  Collision c;
  c.collider = other.collider;
  c.rigidbody = other.body ? other.body->rb : nullptr;
  c.gameObject = other.body ? &other.body->rb->gameObject() : &other.collider->gameObject();
  c.relativeVelocity = relVel;
  c.contacts = contacts;
  return c;
}

// Builds both sides' reports from one manifold. Each point is halfway between the two surfaces,
// and the normal is flipped for the second side. The reports cross over: the one for s0 describes
// s1. The manifold must hold at least one contact, because front() is read below;
// deliverStepEvents skips empty ones.
NewCollision makeCollision(const btPersistentManifold& m, const ColliderSlot& s0, const ColliderSlot& s1) {
  std::vector<ContactPoint> on0, on1;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& p = m.getContactPoint(j);
    const Vec3 at = toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    const Vec3 n = toVec(p.m_normalWorldOnB);  // from body 1 towards body 0
    on0.push_back({at, n, p.getDistance()});
    on1.push_back({at, -n, p.getDistance()});
  }
  const Vec3 at = on0.front().point;
  const Vec3 v0 = preStepVelocityAt(s0, at);
  const Vec3 v1 = preStepVelocityAt(s1, at);
  return {s0.collider, s1.collider, describe(s1, on0, v1 - v0), describe(s0, on1, v0 - v1)};
}

}  // namespace

// Works in two phases: first it brings the pair maps up to date with the step's manifolds, then it
// calls the hooks, in the order exits, enters, stays, new collisions. No hook runs while a map is
// being walked.
void deliverStepEvents(Impl& I, Engine& engine) {
  // Pairs touching in this step carry this step's stamp; the maps change only where a pair starts
  // or stops touching, and the lists below keep their capacity from step to step.
  const uint64_t step = ++I.eventStep;
  EventScratch& x = I.eventScratch;
  x.begun.clear();
  const int n = I.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = I.dispatcher.getManifoldByIndexInternal(i);
    // Bullet keeps a manifold while the bounding boxes overlap, even when the shapes have no
    // contact point.
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderSlot* s0 = colliderOf(m->getBody0(), first.m_index0);
    ColliderSlot* s1 = colliderOf(m->getBody1(), first.m_index1);
    if (!s0 || !s1 || s0 == s1) continue;
    // Two static colliders raise no events, and neither do two parts of the same body.
    if (!s0->body && !s1->body) continue;
    if (s0->body && s0->body == s1->body) continue;
    const uint64_t key = pairKey(s0->id, s1->id);
    if (s0->collider->isTrigger() || s1->collider->isTrigger()) {
      // Bullet also keeps contact points with a small gap, so a trigger needs at least one
      // negative distance: 0.01 and -0.002 count as overlapping, 0.01 alone does not. Starting at
      // 1 only has to be above 0.
      float deepest = 1;
      for (int j = 0; j < m->getNumContacts(); ++j) deepest = std::min(deepest, m->getContactPoint(j).getDistance());
      if (deepest >= 0) continue;  // within reach but not overlapping
      if (s0->id > s1->id) std::swap(s0, s1);
      // One pair can own several manifolds in a step. try_emplace leaves a known entry as it is,
      // including its entered flag, so the later ones merely renew the stamp.
      auto [it, added] = I.triggerPairs.try_emplace(key);
      if (added) {
        it->second.a = s0->collider;
        it->second.b = s1->collider;
      }
      it->second.touchedStep = step;
    } else {
      auto [it, added] = I.collisionPairs.try_emplace(key, step);
      // Contacts are copied now, and only for a pair that was not touching in the last step; a
      // lasting contact costs just a stamp.
      if (added) x.begun.push_back(makeCollision(*m, *s0, *s1));
      it->second = step;
    }
  }

  // The new state is in place before any hook runs: hooks may hide or destroy colliders, which
  // settles their pairs at once (dropPairs).
  x.exits.clear();
  x.enters.clear();
  x.stays.clear();
  for (auto it = I.triggerPairs.begin(); it != I.triggerPairs.end();) {
    TriggerPair& pair = it->second;
    if (pair.touchedStep != step) {
      // Exit is owed only to a pair whose Enter was delivered. The references are copied out
      // because the entry is erased next.
      if (pair.entered) x.exits.emplace_back(pair.a, pair.b);
      it = I.triggerPairs.erase(it);
      continue;
    }
    (pair.entered ? x.stays : x.enters).push_back(it->first);
    ++it;
  }
  for (auto it = I.collisionPairs.begin(); it != I.collisionPairs.end();)
    it = it->second != step ? I.collisionPairs.erase(it) : std::next(it);

  for (auto& [a, b] : x.exits) {
    if (!a || !b) continue;
    sendTrigger(engine, TriggerEvent::Exit, *a, *b);
    sendTrigger(engine, TriggerEvent::Exit, *b, *a);
  }
  // The lists hold keys, not iterators, since a hook can erase entries through dropPairs.
  for (auto* keys : {&x.enters, &x.stays}) {
    const TriggerEvent ev = keys == &x.enters ? TriggerEvent::Enter : TriggerEvent::Stay;
    for (uint64_t key : *keys) {
      auto it = I.triggerPairs.find(key);  // gone if a hook took one of them out
      if (it == I.triggerPairs.end()) continue;
      // Set before the hooks run: if one of them removes a collider, dropPairs sees the flag and
      // sends the matching Exit.
      if (ev == TriggerEvent::Enter) it->second.entered = true;
      else if (!it->second.entered) continue;
      // Copied because the first hook may erase the entry and leave `it` dangling.
      Ref<Collider> a = it->second.a, b = it->second.b;
      if (!a || !b) continue;
      sendTrigger(engine, ev, *a, *b);
      // The first side's hooks may have destroyed a collider or taken it out of the world; the
      // second side is then not told.
      if (a && b && a->slot() && b->slot()) sendTrigger(engine, ev, *b, *a);
    }
  }
  for (NewCollision& c : x.begun) {
    if (!c.a || !c.b || !c.a->slot() || !c.b->slot()) continue;
    sendTo(engine, *c.a, bodyOf(*c.a), "onCollisionEnter", [&](Component& h) { h.onCollisionEnter(c.toA); });
    if (!c.a || !c.b || !c.a->slot() || !c.b->slot()) continue;
    sendTo(engine, *c.b, bodyOf(*c.b), "onCollisionEnter", [&](Component& h) { h.onCollisionEnter(c.toB); });
  }
}

// Settles all pairs of a collider that is leaving. It has to run while the collider still has its
// slot, because the id that finds the pairs comes from there.
void dropPairs(Impl& I, Engine& engine, Collider& c) {
  if (!c.slot()) return;
  const uint32_t id = c.slot()->id;
  auto involves = [id](uint64_t key) {
    return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key & 0xffffffffu) == id;
  };
  // Partners are gathered first and told after both maps are settled, so a hook that drops more
  // colliders cannot disturb the loops.
  std::vector<Ref<Collider>> others;
  for (auto it = I.triggerPairs.begin(); it != I.triggerPairs.end();) {
    if (!involves(it->first)) {
      ++it;
      continue;
    }
    if (it->second.entered) others.push_back(it->second.a.get() == &c ? it->second.b : it->second.a);
    it = I.triggerPairs.erase(it);
  }
  // Collisions have no exit event, so they are simply forgotten; touching again counts as a new
  // collision.
  for (auto it = I.collisionPairs.begin(); it != I.collisionPairs.end();)
    it = involves(it->first) ? I.collisionPairs.erase(it) : std::next(it);
  for (Ref<Collider>& o : others) {
    if (!o) continue;
    sendTrigger(engine, TriggerEvent::Exit, *o, c);
    if (o) sendTrigger(engine, TriggerEvent::Exit, c, *o);
  }
}

}  // namespace bp::physics_detail
