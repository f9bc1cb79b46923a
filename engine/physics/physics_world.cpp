/*
 * Mirrors scene components into Bullet objects, steps them and answers casts. Adding or marking a
 * component just edits its slot and raises structureDirty; the building waits for resolve, which
 * the next step or query runs before anything else. Change stamps tell moves made by game code
 * from poses written here: where a body's transform stamp differs from the remembered one the
 * transform wins, otherwise the simulated pose stands. Bullet holds a body at its centre of mass,
 * so conversions between object pose and body pose go through BodySlot::com.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <LinearMath/btTransformUtil.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_world.h"
namespace bp {

using namespace physics_detail;

namespace physics_detail {

Vec3 BodySlot::objectPosition() const {
  Vec3 p;
  Quat r;
  objectPose(p, r);
  return p;
}

Quat BodySlot::objectRotation() const { return toQuat(body->getWorldTransform().getRotation()); }

// Undoes the centre-of-mass shift that rebuildBody builds into the body. With com (0, 1, 0) and an
// unrotated body at height 5, the object's origin is at height 4.
void BodySlot::objectPose(Vec3& position, Quat& rotation) const {
  const btTransform& t = body->getWorldTransform();
  rotation = toQuat(t.getRotation());
  position = toVec(t.getOrigin()) - rotation * com;
}

// The user index tells which slot type the user pointer holds. For a body, childIndex picks the
// collider, which works because rebuildBody adds compound children in the order of b->children. An
// index out of range, such as -1, is answered only when the body has a single child; otherwise the
// result is null.
ColliderSlot* colliderOf(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderSlot*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodySlot*>(o->getUserPointer());
  if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
  return b->children.size() == 1 ? b->children[0] : nullptr;
}

}  // namespace physics_detail

namespace {

using Impl = PhysicsWorld::Impl;

// The pose of a collider's own Bullet object: its transform, or for a trigger riding on a body,
// the body's simulated pose with the trigger's offset from the body's object.
btTransform colliderPose(ColliderSlot& cs) {
  Vec3 relP;
  Quat relR;
  if (cs.body && cs.body->hasPose && cs.onBody.get(cs.collider->transform(), cs.body->rb->transform(), relP, relR)) {
    // Its place on the body, from the local poses between them.
    relP = cs.body->rb->transform().lossyScale() * relP + relR * scaledCenter(*cs.collider, cs.builtScale);
    Vec3 bp;
    Quat br;
    cs.body->objectPose(bp, br);
    return toBt(bp + br * relP, br * relR);
  }
  // Without an offset from onBody, the pose comes from the world transforms. For a riding trigger
  // it is first made relative to the body's transform, then applied to the simulated pose, because
  // the transforms may be showing an interpolated pose.
  const Transform& ct = cs.collider->transform();
  Quat r = ct.rotation();
  Vec3 p = ct.position() + r * scaledCenter(*cs.collider, cs.builtScale);
  if (cs.body && cs.body->hasPose) {
    const Transform& bt = cs.body->rb->transform();
    const Quat inv = glm::inverse(bt.rotation());
    const Vec3 relP = inv * (p - bt.position());
    const Quat relR = inv * r;
    const Quat br = cs.body->objectRotation();
    p = cs.body->objectPosition() + br * relP;
    r = br * relR;
  }
  return toBt(p, r);
}

// Bullet keeps a raw pointer to the object, so it must leave the world before reset destroys it.
// Calling this with no object changes nothing but the flag.
void removeOwnObject(Impl& I, ColliderSlot& cs) {
  if (cs.object && cs.inWorld) I.world.removeCollisionObject(cs.object.get());
  cs.inWorld = false;
  cs.object.reset();
}

// A sleeping body would not notice that the static collider under it moved or was replaced, and
// would hang in the air.
void wakeAll(Impl& I) {
  for (auto& b : I.bodies)
    if (b->inWorld && b->dynamic()) b->body->activate(true);
}

// The old object goes first because it points at the shape that is replaced here. If buildShape
// gives nothing, the collider stays without an object, and dirty is already cleared, so it is not
// tried again until something marks it.
void rebuildColliderObject(Impl& I, ColliderSlot& cs) {
  removeOwnObject(I, cs);
  const Transform& ct = cs.collider->transform();
  cs.builtScale = ct.lossyScale();
  cs.shape = buildShape(cs, cs.builtScale, false);
  cs.seenStamp = ct.changeStamp();
  cs.dirty = false;
  if (!cs.shape) return;
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(cs.shape.get());
  o->setUserIndex(kColliderObject);
  o->setUserPointer(&cs);
  o->setFriction(cs.collider->friction());
  o->setRestitution(cs.collider->bounciness());
  int flags = o->getCollisionFlags();
  int group = kStatic;
  if (cs.collider->isTrigger()) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    group = cs.body ? kAttachedTrigger : kTrigger;
    // A trigger on a body moves with it, so it is kinematic rather than static, and it skips
    // checks against that body, which it would otherwise overlap much of the time.
    if (cs.body) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      o->setIgnoreCollisionCheck(cs.body->body.get(), true);
    }
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  o->setCollisionFlags(flags);
  // Triggers stay awake so that they keep seeing bodies that fell asleep inside them. A solid
  // static collider sleeps: Bullet then leaves its box alone each step (we update it when the
  // transform moves), and a body at rest on it costs no contact work.
  o->setActivationState(cs.collider->isTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o->setWorldTransform(colliderPose(cs));
  I.world.addCollisionObject(o.get(), group, maskFor(group));
  cs.object = std::move(o);
  cs.inWorld = true;
  wakeAll(I);
}

// Rebuilds shape, mass, flags and pose, and puts the body back into the world. It is taken out
// first because its collision group and shape change. A dynamic body keeps its velocity through
// this.
void rebuildBody(Impl& I, BodySlot& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const Transform& t = rb.transform();
  Vec3 objPos = t.position();
  Quat objRot = t.rotation();
  // An unchanged stamp means that the transform holds what we last wrote, possibly an interpolated
  // pose, so the simulated pose is kept. Otherwise game code moved the object and the transform's
  // pose is taken.
  if (b.hasPose && t.changeStamp() == b.seenStamp) {
    b.objectPose(objPos, objRot);
  }
  if (b.inWorld) I.world.removeRigidBody(&body);
  b.inWorld = false;

  // Child poses relative to the body's object, from the transforms (consistent with each other
  // even while the transforms show an interpolated pose).
  const Quat inv = glm::inverse(t.rotation());
  const Vec3 origin = t.position();
  std::vector<btTransform> rel;
  Vec3 comSum(0);
  float volume = 0;
  bool solid = false;
  for (ColliderSlot* cs : b.children) {
    const Transform& ct = cs->collider->transform();
    cs->builtScale = ct.lossyScale();
    cs->shape = buildShape(*cs, cs->builtScale, true);
    cs->seenStamp = ct.changeStamp();
    cs->dirty = false;
    const Quat cr = ct.rotation();
    const Vec3 cp = ct.position() + cr * scaledCenter(*cs->collider, cs->builtScale);
    const Vec3 relPos = inv * (cp - origin);
    rel.push_back(toBt(relPos, inv * cr));
    if (cs->shape) {
      const float v = shapeVolume(*cs->shape);
      comSum += relPos * v;
      volume += v;
      solid = true;
    }
  }
  // A custom centre wins; otherwise it is the average of the child positions weighted by volume.
  // Volumes 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. With no volume it falls back to the
  // object's origin.
  const auto& custom = rb.customCenterOfMass();
  b.com = custom ? *custom : (volume > 0 ? comSum / volume : Vec3(0));
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()) + 1);
  for (size_t i = 0; i < b.children.size(); ++i) {
    btTransform local = rel[i];
    // Bullet takes the body's origin as its centre of mass, so the children shift the other way to
    // stay where the object has them.
    local.setOrigin(local.getOrigin() - toBt(b.com));
    // A child without a shape still takes a place in the compound, so that child index i keeps
    // meaning b.children[i] in colliderOf and debugOutlines.
    btCollisionShape* shape = b.children[i]->shape ? b.children[i]->shape.get() : &I.emptyShape;
    compound->addChildShape(local, shape);
  }
  if (b.children.empty()) compound->addChildShape(btTransform::getIdentity(), &I.emptyShape);
  // The body must point at the new compound before the next line destroys the old one.
  body.setCollisionShape(compound.get());
  b.compound = std::move(compound);

  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // With no real shape the body holds just placeholders, so it must not push anything.
  if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  const bool kinematic = rb.isKinematic();
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Mass 0 makes the body immovable for Bullet's solver. The velocities start at zero because
    // syncFromTransforms derives them from the transform's moves.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // With no shape to derive an inertia from, a tenth of the mass is used about each axis, so 2
    // kg gives 0.2. A zero here would mean an infinite inertia to Bullet, and torques would not
    // turn the body.
    btVector3 inertia(0, 0, 0);
    if (solid) b.compound->calculateLocalInertia(rb.mass(), inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * rb.mass());
    body.setMassProps(rb.mass(), inertia);
  }
  body.setCollisionFlags(flags);
  // The flag makes Bullet's world pass over this body when it hands out gravity; otherwise a body
  // with gravity off would get it back.
  body.setFlags(rb.useGravity() ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  // A Bullet body has one friction and one restitution for its whole compound, so the first child
  // with a shape decides for the others.
  for (ColliderSlot* cs : b.children)
    if (cs->shape) {
      body.setFriction(cs->collider->friction());
      body.setRestitution(cs->collider->bounciness());
      break;
    }
  // A set bit gives factor 0 on its axis. Bullet scales the solver's pushes by these factors, and
  // applyForces scales the velocities by them too.
  const int c = rb.constraints();
  body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                 c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                 c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
  body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                  c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                  c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
  // Drag is applied in applyForces, so Bullet's own damping stays off or bodies would be slowed
  // twice.
  body.setDamping(0, 0);
  // A body with wheels must stay awake: the wheel forces are worked out outside Bullet, which
  // would see a car at rest as free to sleep.
  if (kinematic || rb.neverSleep() || !b.wheels.empty()) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The forced call is needed because setActivationState does not lead out of
    // DISABLE_DEACTIVATION. The timer restarts so that the body does not doze off right after a
    // change.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  const btTransform pose = toBt(objPos + objRot * b.com, objRot);
  body.setCenterOfMassTransform(pose);
  const int group = kinematic ? kKinematic : kDynamic;
  I.world.addRigidBody(&body, group, maskFor(group));
  body.setGravity(rb.useGravity() ? I.world.getGravity() : btVector3(0, 0, 0));
  b.inWorld = true;
  b.dirty = false;
  b.builtScale = t.lossyScale();
  b.seenStamp = t.changeStamp();
  // On the first build both interpolation ends start at the object's pose, so the first frames do
  // not sweep in from the slot's initial values.
  if (!b.hasPose) {
    b.prevPos = b.curPos = objPos;
    b.prevRot = b.curRot = objRot;
    b.hasPose = true;
  }
  b.lastGood = pose;
}

// Matches components to bodies after anything was enabled, disabled or changed, and rebuilds what
// changed.
void resolve(Impl& I) {
  // Works in a fixed order: colliders find their bodies, wheels find theirs, changed bodies are
  // rebuilt, and then colliders with an object of their own. Bodies come before those because a
  // riding trigger takes its place from the body's simulated pose.
  if (!I.structureDirty) return;
  I.structureDirty = false;
  std::unordered_map<BodySlot*, std::vector<ColliderSlot*>> children;
  for (auto& up : I.colliders) {
    ColliderSlot& cs = *up;
    Rigidbody* rb = findBodyAbove(cs.collider->gameObject());
    BodySlot* b = rb ? rb->slot() : nullptr;
    const bool inCompound = b && !cs.collider->isTrigger();
    // A collider that changes body, or turns into a trigger or back, alters two compounds at most:
    // the one it leaves and the one it joins. cs.body still points at a live slot here because
    // remove(Rigidbody&) clears it.
    if (cs.body != b || cs.inCompound != inCompound) {
      cs.dirty = true;
      if (cs.body) cs.body->dirty = true;
      if (b) b->dirty = true;
    }
    cs.body = b;
    cs.inCompound = inCompound;
    if (inCompound) {
      children[b].push_back(&cs);
      if (cs.dirty) b->dirty = true;
    }
  }
  // Each wheel finds its body once (not once per body).
  std::unordered_map<BodySlot*, std::vector<WheelCollider*>> wheels;
  for (WheelCollider* w : I.wheels)
    if (Rigidbody* rb = findBodyAbove(w->gameObject()); rb && rb->slot()) wheels[rb->slot()].push_back(w);
  for (auto& b : I.bodies) {
    const size_t wheelsBefore = b->wheels.size();
    auto found = wheels.find(b.get());
    if (found != wheels.end()) b->wheels = std::move(found->second);
    else b->wheels.clear();
    if (b->wheels.size() != wheelsBefore) b->dirty = true;
    // Looking up a body without colliders creates an empty list, which is what it should be
    // compared with. The comparison also notices a changed order, which matters because child
    // indices follow it.
    auto& next = children[b.get()];
    if (next != b->children) b->dirty = true;
    if (b->dirty) {
      b->children = next;
      rebuildBody(I, *b);
    }
  }
  for (auto& up : I.colliders) {
    ColliderSlot& cs = *up;
    if (cs.inCompound) {
      // A collider that joined a compound must drop its former object, or it would be in the world
      // twice.
      removeOwnObject(I, cs);
      cs.dirty = false;
    } else if (cs.dirty) {
      rebuildColliderObject(I, cs);
    }
  }
  // The colliders with an object of their own, in the lists the step walks: stamps of the static
  // ones side by side, so that finding the few that moved touches little memory.
  I.ridingColliders.clear();
  I.staticColliders.clear();
  // The lists are new, so the shortcut at the end of syncFromTransforms must not skip the next
  // walk.
  I.staticAllSeen = false;
  for (auto& up : I.colliders) {
    if (up->inCompound) continue;
    up->ridingStamp = 0;  // bodies may have been rebuilt: every riding pose is set again
    if (up->body) {
      I.ridingColliders.push_back(up.get());
    } else {
      // Watched before its stamp is copied: any later move (its own, a parent's) shows in the count.
      up->collider->transform().watchMoves();
      I.staticColliders.push_back({&up->collider->transform(), up->seenStamp, up.get()});
    }
  }
}

// Game code moved transforms: static and kinematic things follow, dynamic bodies teleport. The
// solid casts never meet triggers, so they leave the triggers riding on bodies for the next step.
void syncFromTransforms(Impl& I, float dt, bool ridingTriggers = true) {
  if (I.structureDirty) resolve(I);
  bool staticMoved = false;
  for (auto& up : I.bodies) {
    BodySlot& b = *up;
    if (!b.inWorld) continue;
    const Transform& t = b.rb->transform();
    if (t.changeStamp() != b.seenStamp) {
      // Scale is built into the shapes, so a new one needs a rebuild, while a plain move only
      // needs a new pose.
      if (t.lossyScale() != b.builtScale) {
        b.seenStamp = 0;
        rebuildBody(I, b);
      } else {
        const btTransform pose = toBt(t.position() + t.rotation() * b.com, t.rotation());
        // A teleport sets both interpolation ends to the new place, so the object does not glide
        // there over a frame, and wakes the body so that it can fall or collide.
        if (b.dynamic()) {
          b.body->setCenterOfMassTransform(pose);
          b.body->activate(true);
          b.prevPos = b.curPos = t.position();
          b.prevRot = b.curRot = t.rotation();
        } else {
          // setWorldTransform leaves Bullet's interpolation transform at the old pose. The
          // velocity below is taken from the difference, so setCenterOfMassTransform, which moves
          // both, would lose it.
          b.body->setWorldTransform(pose);
          b.curPos = t.position();
          b.curRot = t.rotation();
        }
        I.world.updateSingleAabb(b.body.get());
      }
      b.seenStamp = t.changeStamp();
    }
    // Queries pass dt 0 and skip this, since there is no time span to divide by. In a step, a
    // platform moved by 0.1 with dt 0.02 gets a speed of 5, which wheels and contacts can then
    // react to.
    if (!b.dynamic() && dt > 0) {
      // Bullet derives the same velocity from the move when it steps; we need it before.
      btVector3 lin, ang;
      btTransformUtil::calculateVelocity(b.body->getInterpolationWorldTransform(), b.body->getWorldTransform(),
                                         dt, lin, ang);
      b.body->setLinearVelocity(lin);
      b.body->setAngularVelocity(ang);
    }
  }
  for (ColliderSlot* cs : I.ridingColliders) {
    if (!ridingTriggers) break;  // all or none
    if (!cs->object || !cs->inWorld) continue;
    const uint64_t stamp = cs->collider->transform().changeStamp();
    const btTransform& bodyPose = cs->body->body->getWorldTransform();
    // The trigger's pose depends on its own transform and on the body's, so both must be unchanged
    // to skip it.
    if (stamp == cs->ridingStamp && bodyPose == cs->ridingBodyPose) continue;
    const btTransform pose = colliderPose(*cs);
    // Moved at all (bit for bit; a stray difference in the padding only costs a re-box).
    if (std::memcmp(&pose, &cs->object->getWorldTransform(), sizeof(btTransform)) != 0) {
      cs->object->setWorldTransform(pose);
      I.world.updateSingleAabb(cs->object.get());
    }
    cs->ridingStamp = stamp;
    cs->ridingBodyPose = bodyPose;
  }
  // One count covers the moves of the watched transforms. If it stands where the last full walk
  // left it, no static collider can have moved and the whole list is skipped.
  const uint64_t moves = Transform::watchedMoves();
  if (I.staticAllSeen && moves == I.staticSeenMoves) return;
  bool allSeen = true;  // a collider passed over now (out of the world) is looked at again next time
  for (auto& e : I.staticColliders) {
    if (e.transform->changeStamp() == e.seenStamp) continue;
    const Transform* transform = e.transform;
    ColliderSlot& cs = *e.slot;
    if (!cs.object || !cs.inWorld) {
      allSeen = false;
      continue;
    }
    const Transform& ct = *transform;
    if (ct.lossyScale() != cs.builtScale) {
      rebuildColliderObject(I, cs);
    } else {
      cs.object->setWorldTransform(colliderPose(cs));
      I.world.updateSingleAabb(cs.object.get());
    }
    // Both copies of the stamp are updated: the list entry is compared on this walk, and resolve
    // fills new lists from the slot.
    cs.seenStamp = e.seenStamp = ct.changeStamp();
    staticMoved = true;
  }
  I.staticSeenMoves = moves;
  I.staticAllSeen = allSeen;
  if (staticMoved) wakeAll(I);
}

// Turns what addForce and addTorque gathered into velocity before the Bullet step. Force 10 on
// mass 2 over dt 0.02 adds 10 * 0.5 * 0.02 = 0.1, while an impulse of 10 adds 5 whatever dt is.
// Accelerations and velocity changes ignore the mass.
void applyForces(Impl& I, float dt) {
  for (auto& up : I.bodies) {
    BodySlot& b = *up;
    if (!b.inWorld || !b.dynamic()) continue;
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rb;
    const float invM = body.getInvMass();
    const bool pushed = b.force != Vec3(0) || b.accel != Vec3(0) || b.impulse != Vec3(0) ||
                        b.velocityChange != Vec3(0) || b.torque != Vec3(0) || b.angularAccel != Vec3(0) ||
                        b.angularImpulse != Vec3(0) || b.angularVelocityChange != Vec3(0);
    Vec3 v = toVec(body.getLinearVelocity());
    Vec3 w = toVec(body.getAngularVelocity());
    if (pushed) {
      v += (b.force * invM + b.accel) * dt + b.impulse * invM + b.velocityChange;
      w += toVec(body.getInvInertiaTensorWorld() * toBt(b.torque * dt + b.angularImpulse)) +
           b.angularAccel * dt + b.angularVelocityChange;
      // The sums are emptied so that a force acts for one step; a lasting push has to be added
      // again before the next.
      b.force = b.accel = b.impulse = b.velocityChange = Vec3(0);
      b.torque = b.angularAccel = b.angularImpulse = b.angularVelocityChange = Vec3(0);
      body.activate(true);
    }
    // Dividing rather than subtracting keeps a large drag from reversing the motion. Drag 1 at dt
    // 0.02 leaves about 98% of the speed, and drag 1000 still leaves a small positive share.
    v *= 1.0f / (1.0f + rb.drag() * dt);
    w *= 1.0f / (1.0f + rb.angularDrag() * dt);
    // Clears motion along frozen axes, including velocity that game code set directly.
    v *= toVec(body.getLinearFactor());
    w *= toVec(body.getAngularFactor());
    if (!isFinite(v) || !isFinite(w)) continue;  // refused at the door; belt and braces
    body.setLinearVelocity(toBt(v));
    body.setAngularVelocity(toBt(w));
  }
}

void writeBack(Impl& I, Log& log) {
  for (auto& up : I.bodies) {
    BodySlot& b = *up;
    if (!b.inWorld || !b.dynamic()) continue;
    btRigidBody& body = *b.body;
    btTransform tr = body.getWorldTransform();
    // A single NaN would spread through contacts to other bodies, so the body is put back at the
    // pose of the last step that passed this test and stopped.
    if (!finite(tr) || !finite(body.getLinearVelocity()) || !finite(body.getAngularVelocity())) {
      log.write("Rigidbody on '" + b.rb->gameObject().name() +
                "': the simulation produced a value that is not finite; put back at its last good pose");
      body.setCenterOfMassTransform(b.lastGood);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      tr = b.lastGood;
    }
    b.lastGood = tr;
    // Done before the sleep test: a body that just fell asleep thus ends with both poses equal and
    // stands still under interpolation.
    b.prevPos = b.curPos;
    b.prevRot = b.curRot;
    if (!body.isActive()) continue;
    b.curRot = toQuat(tr.getRotation());
    b.curPos = toVec(tr.getOrigin()) - b.curRot * b.com;
    b.rb->transform().setPositionAndRotation(b.curPos, b.curRot);
  }
  // Stamps are read in a second pass because writing one body's transform can move another body
  // below it in the scene. Read earlier, such a stamp would look like a move by game code and
  // cause a teleport.
  for (auto& b : I.bodies) b->seenStamp = b->rb->transform().changeStamp();
}

// Shows a pose between the last two steps: alpha 0 is the previous one, 1 the current. Only the
// transform changes; the Bullet body keeps its simulated pose.
void writeInterpolated(Impl& I, float alpha) {
  for (auto& up : I.bodies) {
    BodySlot& b = *up;
    if (!b.inWorld || !b.dynamic() || !b.hasPose || b.rb->interpolation() != RigidbodyInterpolation::Interpolate)
      continue;
    Transform& t = b.rb->transform();
    // Game code moved the object (or a parent) since our last write: that move wins, and the next
    // step takes it over as a teleport instead of this frame undoing it.
    if (t.changeStamp() != b.seenStamp) continue;
    t.setPositionAndRotation(glm::mix(b.prevPos, b.curPos, alpha), glm::slerp(b.prevRot, b.curRot, alpha));
    // Remembering our own write keeps the next step from taking the interpolated pose for a
    // teleport.
    b.seenStamp = t.changeStamp();
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(toBt(gravity_));
  // Only awake bodies get new bounding boxes each step (StepWorld); whatever else moves (static
  // colliders and triggers moved by game code, riding triggers, teleported bodies) has its box
  // updated where we move it.
  impl_->world.setForceUpdateAllAabbs(false);
}

// Components can outlive the world, so their slot and world pointers are cleared; their onDisable
// then finds no world and does nothing. Objects leave Bullet's world before their slots are
// destroyed.
PhysicsWorld::~PhysicsWorld() {
  Impl& I = *impl_;
  for (auto& c : I.colliders) {
    removeOwnObject(I, *c);
    c->collider->setSlot(nullptr);
    c->collider->world_ = nullptr;
  }
  for (auto& b : I.bodies) {
    if (b->inWorld) I.world.removeRigidBody(b->body.get());
    b->rb->setSlot(nullptr);
    b->rb->world_ = nullptr;
  }
  for (WheelCollider* w : I.wheels) w->world_ = nullptr;
}

void PhysicsWorld::setGravity(const Vec3& g) {
  if (!isFinite(g)) {
    engine_.log().write("PhysicsWorld: refused a gravity that is not finite");
    return;
  }
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  wakeAll(*impl_);
}

// The slot lives behind a unique_ptr, so its address stays put when the vector grows. The
// collider, the Bullet object's user pointer and b->children all rely on that.
void PhysicsWorld::add(Collider& c) {
  auto s = std::make_unique<ColliderSlot>();
  s->collider = &c;
  s->id = impl_->nextId++;
  c.setSlot(s.get());
  impl_->colliders.push_back(std::move(s));
  impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& c) {
  Impl& I = *impl_;
  ColliderSlot* s = c.slot();
  if (!s) return;
  // Runs while the slot still exists, because ending the touching pairs can call hooks that look
  // at the collider.
  dropPairs(I, engine_, c);
  s = c.slot();  // a hook may have removed it already
  if (!s) return;
  removeOwnObject(I, *s);
  for (auto& b : I.bodies) {
    auto it = std::find(b->children.begin(), b->children.end(), s);
    if (it == b->children.end()) continue;
    // Its shape goes now; the body leaves the world until its compound is rebuilt.
    b->children.erase(it);
    if (b->inWorld) I.world.removeRigidBody(b->body.get());
    b->inWorld = false;
    b->dirty = true;
  }
  c.setSlot(nullptr);
  // Erasing destroys the slot and its shape, so it comes after the object, the bodies' child lists
  // and the collider have let go of it.
  I.colliders.erase(std::find_if(I.colliders.begin(), I.colliders.end(),
                                 [&](auto& p) { return p.get() == s; }));
  I.structureDirty = true;
}

// The Bullet body exists at once, with an empty compound, so velocities can be read and set before
// the first step. It enters the world when resolve builds it.
void PhysicsWorld::add(Rigidbody& rb) {
  auto b = std::make_unique<BodySlot>();
  b->rb = &rb;
  b->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo ci(rb.mass(), nullptr, b->compound.get());
  b->body = std::make_unique<btRigidBody>(ci);
  b->body->setUserIndex(kBodyObject);
  b->body->setUserPointer(b.get());
  b->body->setLinearVelocity(toBt(rb.velocity_));
  b->body->setAngularVelocity(toBt(rb.angularVelocity_));
  rb.setSlot(b.get());
  impl_->bodies.push_back(std::move(b));
  impl_->structureDirty = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
  Impl& I = *impl_;
  BodySlot* b = rb.slot();
  if (!b) return;
  // The velocities go back to the component, so a body that is disabled and enabled again carries
  // on with them.
  rb.velocity_ = toVec(b->body->getLinearVelocity());
  rb.angularVelocity_ = toVec(b->body->getAngularVelocity());
  if (b->inWorld) I.world.removeRigidBody(b->body.get());
  for (auto& c : I.colliders)
    if (c->body == b) {
      // Riding triggers point at the body: take them out until they are rebuilt.
      removeOwnObject(I, *c);
      c->body = nullptr;
      c->inCompound = false;
      c->dirty = true;
    }
  rb.setSlot(nullptr);
  I.bodies.erase(std::find_if(I.bodies.begin(), I.bodies.end(), [&](auto& p) { return p.get() == b; }));
  I.structureDirty = true;
}

void PhysicsWorld::add(WheelCollider& w) {
  impl_->wheels.push_back(&w);
  impl_->structureDirty = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
  auto& ws = impl_->wheels;
  ws.erase(std::remove(ws.begin(), ws.end(), &w), ws.end());
  // The bodies' own lists are cleaned now rather than at the next resolve, as the wheel may be
  // destroyed before then.
  for (auto& b : impl_->bodies) {
    auto& bw = b->wheels;
    bw.erase(std::remove(bw.begin(), bw.end(), &w), bw.end());
  }
  impl_->structureDirty = true;
}

// Only notes the change, so several setters called between two steps cost one rebuild.
void PhysicsWorld::markDirty(Collider& c) {
  if (!c.slot()) return;
  c.slot()->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::markDirty(Rigidbody& b) {
  if (!b.slot()) return;
  b.slot()->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::fixedStep(Engine& engine, float dt) {
  Impl& I = *impl_;
  syncFromTransforms(I, dt);
  applyForces(I, dt);
  for (auto& b : I.bodies)
    if (b->inWorld && b->dynamic() && !b->wheels.empty()) solveWheels(I, *b, gravity_, dt);
  // Taken after forces and wheels but before contacts change them, so collision events can report
  // the speed of the approach.
  for (auto& b : I.bodies) {
    b->preVelocity = toVec(b->body->getLinearVelocity());
    b->preAngularVelocity = toVec(b->body->getAngularVelocity());
  }
  // With zero substeps Bullet advances by exactly dt and keeps no time of its own left over; the
  // engine's frame does that accounting.
  I.world.stepSimulation(dt, 0, dt);
  writeBack(I, engine.log());
  deliverStepEvents(I, engine);
}

void PhysicsWorld::stepBulletOnly(float dt) {
  resolve(*impl_);
  impl_->world.stepSimulation(dt, 0, dt);
}

void PhysicsWorld::afterPhysics(Engine& engine) {
  // The time not yet simulated sets the blend: a debt of 0.005 with a step of 0.02 gives alpha
  // 0.25. With a whole step or more outstanding, the transforms stay as the last step wrote them.
  const double debt = engine.time().physicsDebt();
  if (debt < Time::kFixedStep - 1e-9) writeInterpolated(*impl_, static_cast<float>(debt / Time::kFixedStep));
}

bool PhysicsWorld::linecast(const Vec3& from, const Vec3& to, RaycastHit& hit) {
  hit = RaycastHit{};
  if (!isFinite(from) || !isFinite(to) || glm::length(to - from) < 1e-6f) return false;
  syncFromTransforms(*impl_, 0, false);
  return castSolidRay(*impl_, from, to, nullptr, hit);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) {
  hit = RaycastHit{};
  const float len = glm::length(direction);
  // Written as !(len > ...) so that NaN is refused as well. The direction need not have unit
  // length, as it is divided by len below.
  if (!isFinite(origin) || !isFinite(direction) || !(len > 1e-9f) || !(maxDistance > 0)) return false;
  // The cap keeps the end point finite when the caller passes an infinite distance.
  const float reach = std::min(maxDistance, 1e6f);
  return linecast(origin, origin + direction / len * reach, hit);
}

int PhysicsWorld::linecasts(std::span<const LineSegment> segments, std::span<RaycastHit> hits,
                            std::span<const Rigidbody* const> ignore) {
  Impl& I = *impl_;
  syncFromTransforms(I, 0, false);
  // A few bodies at most (a vehicle and its trailer): a small fixed list, no allocation.
  std::array<const btCollisionObject*, 8> skip{};
  size_t skipCount = 0;
  // Bodies outside the world cannot be hit and take no place in the list, which holds the first
  // eight of the others.
  for (const Rigidbody* b : ignore)
    if (b && b->slot() && b->slot()->inWorld && skipCount < skip.size()) skip[skipCount++] = b->slot()->body.get();
  const std::span<const btCollisionObject* const> skipping(skip.data(), skipCount);
  std::vector<RayQuery>& queries = I.rayScratch.queries;
  std::vector<size_t>& asked = I.rayScratch.asked;
  queries.clear();
  asked.clear();
  const size_t n = std::min(segments.size(), hits.size());
  for (size_t i = 0; i < n; ++i) {
    const LineSegment& s = segments[i];
    hits[i] = RaycastHit{};
    hits[i].distance = std::numeric_limits<float>::infinity();
    if (!isFinite(s.from) || !isFinite(s.to) || glm::length(s.to - s.from) < 1e-6f) continue;
    RayQuery& q = queries.emplace_back();
    q.from = s.from;
    q.to = s.to;
    // Segments that are too short or not finite get no query, so this maps a query back to its
    // segment. If segment 1 of three is skipped, asked is {0, 2} and query 1 answers hits[2].
    asked.push_back(i);
  }
  castSolidRays(I, queries, skipping, I.nearLinecasts);
  int found = 0;
  for (size_t q = 0; q < queries.size(); ++q) {
    if (!queries[q].met) continue;
    hits[asked[q]] = queries[q].hit;
    ++found;
  }
  return found;
}

bool PhysicsWorld::sphereCastStatic(const Vec3& from, const Vec3& to, float radius, RaycastHit& hit) {
  hit = RaycastHit{};
  const float length = glm::length(to - from);
  if (!isFinite(from) || !isFinite(to) || !(radius > 0) || !(length > 1e-6f)) return false;
  syncFromTransforms(*impl_, 0, false);
  return sweepSphereStatic(*impl_, from, to, radius, hit);
}

std::vector<Vec3> PhysicsWorld::debugOutlines() {
  Impl& I = *impl_;
  syncFromTransforms(I, 0);
  std::vector<Vec3> lines;
  auto box = [&](const btCollisionShape& shape, const btTransform& pose) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    Vec3 c[8];
    // The bits of i choose the low or high side per axis: i = 5 is high x, low y, high z. The
    // edges below join corners whose numbers differ in one bit.
    for (int i = 0; i < 8; ++i)
      c[i] = toVec(pose * btVector3(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z()));
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& e : edges) {
      lines.push_back(c[e[0]]);
      lines.push_back(c[e[1]]);
    }
  };
  for (auto& cs : I.colliders)
    if (cs->object && cs->shape) box(*cs->shape, cs->object->getWorldTransform());
  for (auto& b : I.bodies)
    for (size_t i = 0; i < b->children.size() && b->inWorld; ++i)
      if (b->children[i]->shape)
        box(*b->children[i]->shape, b->body->getWorldTransform() * b->compound->getChildTransform(static_cast<int>(i)));
  return lines;
}

}  // namespace bp
