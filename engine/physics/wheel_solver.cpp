// The suspension and tyres of a body's wheels for one step (the model is described in
// wheel_collider.h). Runs before the Bullet step, as a change of the body's velocities.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_world.h"

namespace bp::physics_detail {

namespace {

constexpr float kSlipEpsilon = 1.0f;  // m/s: slips are relative to the speed, but not below this
constexpr float kMaxTorque = 1e7f;    // N·m; larger requests (a "locked" brake) mean the same
constexpr int kIterations = 12;

Vec3 invInertia(const btRigidBody& b, const Vec3& x) { return toVec(b.getInvInertiaTensorWorld() * toBt(x)); }

float invMassAlong(const btRigidBody& b, const Vec3& arm, const Vec3& dir) {
  const Vec3 rn = glm::cross(arm, dir);
  return b.getInvMass() + glm::dot(rn, invInertia(b, rn));
}

// Wheel spin after the ground took the longitudinal impulse `p`: the free spin less the ground's
// reaction, then the brake holds up to its limit.
float spinFor(const WheelContact& c, float p) {
  const float free = c.spin0 - p * c.r / c.inertia;
  const float lock = c.brakeLimit / c.inertia;
  if (free > lock) return free - lock;
  if (free < -lock) return free + lock;
  return 0;
}

// The accumulated longitudinal impulse at which the wheel rolls without slipping, given the
// contact's forward velocity `vf` now (with the current impulse c.pf applied).
float rollingImpulse(const WheelContact& c, float vf) {
  const float locked = c.pf - vf * c.invKf;
  const float free = c.spin0 - locked * c.spinPerImpulse;
  const float lock = c.lockSpin;
  if (std::abs(free) <= lock) return locked;
  const float spinBase = free > lock ? c.spin0 - lock : c.spin0 + lock;
  return (spinBase * c.r - vf + c.kf * c.pf) * c.invRollMass;
}

// Shares of `mass` carried by wheels at `pos` (x, z about the centre of mass): as even as possible
// while balancing the moments about both horizontal axes.
void sprungMasses(const std::vector<Vec3>& pos, float mass, std::vector<float>& out) {
  const size_t n = pos.size();
  const double even = mass / static_cast<double>(n);
  out.assign(n, static_cast<float>(even));
  if (n < 2) return;
  glm::dmat3 g(0.0);
  glm::dvec3 rhs(0.0);
  for (const Vec3& p : pos) {
    const glm::dvec3 a(1.0, p.z, p.x);
    g += glm::outerProduct(a, a);
    rhs -= a * even;
  }
  rhs.x += mass;
  glm::dvec3 lambda(0.0);
  if (std::abs(glm::determinant(g)) > 1e-9) {
    lambda = glm::inverse(g) * rhs;
  } else {
    const glm::dmat2 g2(g[0][0], g[0][1], g[1][0], g[1][1]);
    if (std::abs(glm::determinant(g2)) < 1e-9) return;
    const glm::dvec2 l2 = glm::inverse(g2) * glm::dvec2(rhs.x, rhs.y);
    lambda = glm::dvec3(l2, 0.0);
  }
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const double m = std::max(0.0, even + lambda.x + lambda.y * pos[i].z + lambda.z * pos[i].x);
    out[i] = static_cast<float>(m);
    sum += m;
  }
  if (sum > 0)
    for (float& m : out) m = static_cast<float>(m * mass / sum);
}

}  // namespace

void solveWheels(PhysicsWorld::Impl& I, BodySlot& b, const Vec3& gravity, float dt) {
  btRigidBody& body = *b.body;
  const Rigidbody& rb = *b.rb;
  const Transform& bodyT = rb.transform();
  const Quat invObj = glm::inverse(bodyT.rotation());
  Vec3 bodyPos;
  Quat bodyRot;
  b.objectPose(bodyPos, bodyRot);
  const Vec3 com = toVec(body.getCenterOfMassPosition());
  const Vec3 g = rb.useGravity() ? gravity : Vec3(0);
  const float gLen = glm::length(g);
  const float invM = body.getInvMass();
  const Vec3 v0 = toVec(body.getLinearVelocity());
  const Vec3 w0 = toVec(body.getAngularVelocity());
  // Velocities at the end of the step if nothing but gravity acted: the tyres aim at zero slip
  // then, so a braked car on a slope holds instead of creeping.
  Vec3 v = v0 + g * dt;
  Vec3 w = w0;

  const size_t n = b.wheels.size();
  std::vector<WheelContact>& cs = I.wheelScratch.contacts;
  std::vector<Vec3>& local = I.wheelScratch.mounts;
  const std::vector<float>& sprung = b.sprung;
  cs.assign(n, WheelContact{});
  local.resize(n);
  const Vec3 bodyScale = bodyT.lossyScale();
  b.mounts.resize(n);
  for (size_t i = 0; i < n; ++i) {
    WheelCollider& wc = *b.wheels[i];
    const Transform& wt = wc.transform();
    // The mount on the body, from the local poses between them (the world pose of a moving body's
    // child costs a matrix product each time the body moves).
    Vec3 mountLocal;
    Quat relRot;
    if (b.mounts[i].get(wt, bodyT, mountLocal, relRot)) {
      mountLocal = bodyScale * mountLocal + relRot * wc.center();
    } else {
      relRot = invObj * wt.rotation();
      mountLocal = invObj * (wt.position() - bodyT.position()) + relRot * wc.center();
    }
    local[i] = mountLocal - b.com;
    WheelContact& c = cs[i];
    c.wheel = &wc;
    const Quat wheelRot = bodyRot * relRot;
    c.mount = bodyPos + bodyRot * mountLocal;
    c.up = wheelRot * kUp;
    // The steer turn changes only with the angle (held still, or at one lock through a bend).
    auto& st = wc.state();
    if (std::bit_cast<uint32_t>(st.steerTurnFor) != std::bit_cast<uint32_t>(wc.steerAngle())) {
      st.steerTurn = angleAxis(wc.steerAngle(), kUp);
      st.steerTurnFor = wc.steerAngle();
    }
    c.steered = wheelRot * st.steerTurn;
    c.r = wc.radius();
    c.inertia = 0.5f * wc.mass() * c.r * c.r;
  }
  // The shares change only with the mounts or the mass.
  const float mass = rb.mass();
  if (local.size() != b.sprungMounts.size() || sprung.size() != n ||
      std::memcmp(local.data(), b.sprungMounts.data(), n * sizeof(Vec3)) != 0 ||
      std::memcmp(&mass, &b.sprungForMass, sizeof(float)) != 0) {
    sprungMasses(local, rb.mass(), b.sprung);
    b.sprungMounts = local;
    b.sprungForMass = rb.mass();
  }

  // Every wheel's ray, from its mount down through its travel and radius, in one batch.
  std::vector<RayQuery>& rays = I.wheelScratch.rays;
  rays.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const WheelContact& c = cs[i];
    rays[i].from = c.mount;
    rays[i].to = c.mount - c.up * (c.wheel->suspensionDistance() + c.r);
  }
  const btCollisionObject* self = &body;
  castSolidRays(I, rays, std::span<const btCollisionObject* const>(&self, 1), b.nearWheels);

  for (size_t i = 0; i < n; ++i) {
    WheelContact& c = cs[i];
    WheelCollider& wc = *c.wheel;
    auto& st = wc.state();
    st.sprungMass = sprung[i];
    const float travel = wc.suspensionDistance();
    const float motor = std::clamp(wc.motorTorque(), -kMaxTorque, kMaxTorque);
    c.spin0 = (st.spin + motor * dt / c.inertia) / (1.0f + wc.wheelDampingRate() * dt / c.inertia);
    c.brakeLimit = std::min(wc.brakeTorque(), kMaxTorque) * dt;
    c.length = travel;
    if (!rays[i].met) continue;
    const RaycastHit& hit = rays[i].hit;
    c.grounded = true;
    c.length = std::clamp(hit.distance - c.r, 0.0f, travel);
    c.point = hit.point;
    c.normal = hit.normal;
    c.groundCollider = hit.collider;
    if (ColliderSlot* gs = hit.collider ? hit.collider->slot() : nullptr; gs && gs->body && gs->body->inWorld) {
      c.ground = gs->body->body.get();
      c.groundVel = toVec(c.ground->getVelocityInLocalPoint(toBt(c.point) - c.ground->getCenterOfMassPosition()));
    }
    Vec3 f = c.steered * kForward;
    f -= c.normal * glm::dot(f, c.normal);
    if (glm::length(f) < 1e-4f) f = glm::cross(c.steered * kRight, c.normal);
    c.fwd = glm::normalize(f);
    c.side = glm::normalize(glm::cross(c.normal, c.fwd));
    const Vec3 wheelCenter = c.mount - c.up * c.length;
    c.arm = wheelCenter + c.up * (wc.forceAppPointDistance() - c.r) - com;

    // Suspension: holds the sprung mass at the target position, spring and damper about it.
    const JointSpring& s = wc.suspensionSpring();
    const float compression = travel - c.length;
    const Vec3 mountVel = v0 + glm::cross(w0, c.mount - com) - c.groundVel;
    const float closing = -glm::dot(mountVel, c.up);
    float damping = s.damper * closing;
    if (sprung[i] > 0) damping = std::clamp(damping, -sprung[i] * std::abs(closing) / dt, sprung[i] * std::abs(closing) / dt);
    float force = sprung[i] * gLen + s.spring * (compression - s.targetPosition * travel) + damping;
    force = std::clamp(force, 0.0f, 1e8f);
    float jn = force * dt;
    v += c.up * (jn * invM);
    w += invInertia(body, glm::cross(c.arm, c.up * jn));
    if (c.length <= 0) {
      // Fully compressed: the stop takes whatever still closes.
      const Vec3 rm = c.mount - com;
      const float still = -glm::dot(v + glm::cross(w, rm) - c.groundVel, c.up);
      if (still > 0) {
        const float extra = still / invMassAlong(body, rm, c.up);
        v += c.up * (extra * invM);
        w += invInertia(body, glm::cross(rm, c.up * extra));
        jn += extra;
      }
    }
    c.normalImpulse = jn;
    // The tyre impulses act along fwd and side at the arm: their lever arms and the turn they give
    // the body are fixed for the step.
    c.leverF = glm::cross(c.arm, c.fwd);
    c.leverS = glm::cross(c.arm, c.side);
    c.turnF = invInertia(body, c.leverF);
    c.turnS = invInertia(body, c.leverS);
    c.kf = invM + glm::dot(c.leverF, c.turnF);
    c.ks = invM + glm::dot(c.leverS, c.turnS);
    c.groundF = glm::dot(c.groundVel, c.fwd);
    c.groundS = glm::dot(c.groundVel, c.side);
    c.muF = wc.forwardFriction();
    c.muS = wc.sidewaysFriction();
    // The divisions of the iterations below, done once.
    c.invKf = 1 / c.kf;
    c.invKs = 1 / c.ks;
    c.invMuF = c.muF > 0 ? 1 / c.muF : 0;
    c.invMuS = c.muS > 0 ? 1 / c.muS : 0;
    c.spinPerImpulse = c.r / c.inertia;
    c.lockSpin = c.brakeLimit / c.inertia;
    c.invRollMass = 1 / (c.r * c.r / c.inertia + c.kf);
  }

  // Tyres: sequential impulses over all wheels of the body, within each friction ellipse. A sweep
  // that changes no impulse leaves the state as it found it, so every later sweep would too.
  for (int it = 0; it < kIterations; ++it) {
    bool changed = false;
    for (WheelContact& c : cs) {
      if (!c.grounded) continue;
      const float muF = c.muF, muS = c.muS;
      // Contact velocity over the ground along fwd and side: (v + w x arm - ground) . dir.
      const float vf = glm::dot(v, c.fwd) + glm::dot(w, c.leverF) - c.groundF;
      const float vs = glm::dot(v, c.side) + glm::dot(w, c.leverS) - c.groundS;
      float pf = muF > 0 ? rollingImpulse(c, vf) : 0;
      float ps = muS > 0 ? c.ps - vs * c.invKs : 0;
      const float ef = pf * c.invMuF, es = ps * c.invMuS;
      const float e = std::sqrt(ef * ef + es * es);
      if (e > c.normalImpulse) {
        const float k = e > 0 ? c.normalImpulse / e : 0;
        pf *= k;
        ps *= k;
      }
      const float df = pf - c.pf, ds = ps - c.ps;
      if (df == 0 && ds == 0) continue;
      changed = true;
      v += (c.fwd * df + c.side * ds) * invM;
      w += c.turnF * df + c.turnS * ds;
      c.pf = pf;
      c.ps = ps;
    }
    if (!changed) break;
  }

  if (!isFinite(v) || !isFinite(w)) return;  // keep the body as it was rather than hold a NaN
  body.setLinearVelocity(toBt(v - g * dt));
  body.setAngularVelocity(toBt(w));

  for (WheelContact& c : cs) {
    auto& st = c.wheel->state();
    st.spin = spinFor(c, c.grounded ? c.pf : 0);
    if (!std::isfinite(st.spin)) st.spin = 0;
    // Within a turn fmod would hand the angle back as it is.
    const float angle = st.spinAngle + st.spin * dt;
    st.spinAngle = std::abs(angle) < 6.2831853f ? angle : std::fmod(angle, 6.2831853f);
    st.compression = c.wheel->suspensionDistance() - c.length;
    st.wheelCenter = c.mount - c.up * c.length;
    st.wheelRotation = c.steered;
    st.posed = true;
    st.grounded = c.grounded;
    if (!c.grounded) {
      st.hit = WheelHit{};
      continue;
    }
    if (c.ground && c.ground->getInvMass() > 0) {
      const Vec3 j = c.up * c.normalImpulse + c.fwd * c.pf + c.side * c.ps;
      c.ground->applyImpulse(toBt(-j), toBt(c.point) - c.ground->getCenterOfMassPosition());
      c.ground->activate(true);
    }
    const Vec3 vp = v + glm::cross(w, c.arm) - c.groundVel;
    const float vf = glm::dot(vp, c.fwd);
    const float denom = std::max(std::abs(vf), kSlipEpsilon);
    st.hit.point = c.point;
    st.hit.normal = c.normal;
    st.hit.forwardDir = c.fwd;
    st.hit.sidewaysDir = c.side;
    st.hit.force = c.normalImpulse / dt;
    st.hit.forwardSlip = (st.spin * c.r - vf) / denom;
    st.hit.sidewaysSlip = glm::dot(vp, c.side) / denom;
    st.hit.collider = c.groundCollider;
  }
}

}  // namespace bp::physics_detail
