#include "game/camera/smooth_follow.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

void SmoothFollow::start() { startTask(startSequence()); }

bp::Task SmoothFollow::startSequence() {
  applySavedResolution();
  reloadOnce();
  // The vehicle is spawned during the first frame.
  co_await bp::WaitForEndOfFrame{};
  target = engine().findWithTag("Player");
  CarRigidBody = target ? target->getComponent<bp::Rigidbody>() : nullptr;
}

void SmoothFollow::applySavedResolution() {
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  // The saved value is the height the 3D view renders at, scaled to the window. The window keeps
  // its size and mode, and the camera the window's shape (a 16:9 aspect on a wider window would
  // stretch the picture).
  const int h = keys::get(*store, keys::Resolution);
  switch (h) {
    case 506:
    case 720:
    case 1080: engine().screen().setRenderHeight(h); break;
    default: return;  // never chosen (0) or unknown: leave the screen alone
  }
}

void SmoothFollow::reloadOnce() {
  bp::Store* store = engine().service<bp::Store>();
  if (!store) return;
  if (keys::get(*store, keys::Loaded) == keys::LoadedReloaded) {
    keys::set(*store, keys::Loaded, keys::LoadedDone);
    return;
  }
  engine().scenes().load(engine().scenes().activeSceneName());
  keys::set(*store, keys::Loaded, keys::LoadedReloaded);
}

float SmoothFollow::dampingForSpeed(float speed) { return bp::lerp(0.0f, 3.0f, speed * 3.0f / 40.0f); }

void SmoothFollow::update() {
  if (!target || !CarRigidBody) return;
  follow(glm::length(CarRigidBody->velocity()), time().deltaTime());
}

void SmoothFollow::follow(float speed, float dt) {
  if (!target) return;
  const bp::Transform& car = target->transform();
  bp::Transform& cam = transform();

  const float wantedYaw = bp::quatHeading(car.rotation());
  const bp::Vec3 lookPoint = car.position() + bp::angleAxis(wantedYaw, bp::kUp) * offset;
  const float wantedHeight = lookPoint.y + height;

  rotationDamping = dampingForSpeed(speed);
  // The follow goes on from its own last pose, not from where a wall pulled the camera in.
  const bool pulled = clearance_.holds(cam.position());
  // Unmoved since the follow turned it last frame, the camera still has the yaw worked out then.
  const float camYaw = pulled || cam.changeStamp() == rigStamp_ ? rigYaw_ : bp::quatHeading(cam.rotation());
  const float camY = clearance_.rigPosition(cam.position()).y;
  // Shortest way round, so the camera never swings the long way past 0/360.
  const float yaw = camYaw + bp::deltaAngle(camYaw, wantedYaw) * bp::clamp01(rotationDamping * dt);
  const float y = bp::lerp(camY, wantedHeight, heightDamping * dt);

  bp::Vec3 pos = lookPoint - bp::angleAxis(yaw, bp::kUp) * bp::kForward * distance;
  pos.y = y;
  cam.setPosition(pos);
  cam.lookAt(lookPoint);
  rigYaw_ = bp::quatHeading(cam.rotation());
  rigStamp_ = cam.changeStamp();
  const bp::Vec3 clear = clearance_.resolve(engine(), *target, pos, dt);
  if (clearance_.pulledIn()) {
    cam.setPosition(clear);
    cam.lookAt(lookPoint);
  }
}
