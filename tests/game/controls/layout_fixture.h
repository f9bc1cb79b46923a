#pragma once
// The real LayoutEditor and GamePlay scenes for the control layout tests: the ten controls by
// index, a pointer that presses, drags and releases like a finger, and store helpers.

#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/controls/button_index.h"
#include "game/controls/buttonset.h"
#include "game/controls/control_layout.h"
#include "tests/support/test_engine.h"

namespace layout_test {

constexpr double kDt = 1.0 / 60.0;

// docs/controls.md, by control index.
inline const std::array<std::string, 10> kControls = {
    "HUD/Controls/Accelerator", "HUD/Controls/Brake",  "HUD/Controls/Arrows/Left", "HUD/Controls/Arrows/Right",
    "HUD/Controls/Wheel/SteeringWheel", "HUD/Controls/Reverse", "HUD/Controls/Camera", "HUD/Controls/Guide",
    "HUD/Controls/Pause", "HUD/Controls/Handbrake"};

// The statics a run of the game starts with.
inline void freshRun() {
  buttonIndex::i = 0;
  buttonset::move = false;
}

inline std::unique_ptr<bp::Engine> makeEngine(const bp::test::TestEngineOptions& o = {}) {
  freshRun();
  return bp::test::makeEngine(o);
}

inline bp::Store& store(bp::Engine& e) { return *e.service<bp::Store>(); }

// Loads a scene and runs its first frames (starts happen in the first one).
inline void open(bp::Engine& e, const std::string& scene, int frames = 2) {
  ASSERT_TRUE(e.scenes().loadNow(scene).ok) << scene;
  bp::test::step(e, frames, kDt);
}

inline bp::SceneObject* control(bp::Engine& e, int k) {
  bp::SceneObject* o = e.scene().findByPath(kControls[static_cast<size_t>(k)]);
  EXPECT_NE(o, nullptr) << kControls[static_cast<size_t>(k)];
  return o;
}
inline bp::Vec3 positionOf(bp::Engine& e, int k) { return control(e, k)->transform().position(); }
inline bp::Vec3 scaleOf(bp::Engine& e, int k) { return control(e, k)->transform().localScale(); }
inline bp::Color colourOf(bp::Engine& e, int k) { return control(e, k)->getComponent<bp::UiImage>()->color; }
inline std::array<bp::Vec3, 4> cornersOf(bp::Engine& e, int k) {
  return control(e, k)->getComponent<bp::RectTransform>()->worldCorners();
}
inline bp::Vec2 centreOf(bp::SceneObject* o) {
  const auto c = o->getComponent<bp::RectTransform>()->worldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// A point of control k that a finger reaches: its centre, or where no other control covers it
// (in the editor the arrows lie over the larger steering wheel).
inline bp::Vec2 grabPoint(bp::Engine& e, int k) {
  bp::SceneObject* c = control(e, k);
  bp::UiSystem* ui = e.service<bp::UiSystem>();
  auto reaches = [&](bp::Vec2 p) { return bp::UiSystem::receiverFor(ui->raycast(p)) == c; };
  if (reaches(centreOf(c))) return centreOf(c);
  const auto* rect = c->getComponent<bp::RectTransform>();
  for (float fy = 0.9f; fy > 0.05f; fy -= 0.1f)
    for (float fx = 0.1f; fx < 0.95f; fx += 0.1f) {
      const bp::Vec2 p(rect->worldPointOf({fx, fy}));
      if (reaches(p)) return p;
    }
  ADD_FAILURE() << "no free point on control " << k;
  return centreOf(c);
}

// One finger (the mouse): each call feeds the event and runs one frame.
class Pointer {
 public:
  explicit Pointer(bp::Engine& e) : e_(e) {}
  void down(bp::Vec2 p) {
    at_ = p;
    input().mouseMove(p);
    input().mouseButtonEvent(true, p);
    bp::test::step(e_, 1, kDt);
  }
  void moveTo(bp::Vec2 p) {
    at_ = p;
    input().mouseMove(p);
    bp::test::step(e_, 1, kDt);
  }
  void moveBy(bp::Vec2 d) { moveTo(at_ + d); }
  void up() {
    input().mouseButtonEvent(false, at_);
    bp::test::step(e_, 1, kDt);
  }
  void tap(bp::Engine& e, int k) {
    down(grabPoint(e, k));
    up();
  }
  bp::Vec2 at() const { return at_; }

 private:
  bp::Input& input() { return *e_.service<bp::Input>(); }
  bp::Engine& e_;
  bp::Vec2 at_{0, 0};
};

// Presses control k, drags it by `by` in `steps` equal moves and lets go. The finger first goes
// past the drag threshold (the drag begins there, and that first bit does not move the control),
// so the control itself moves by `by` when nothing is refused.
inline void drag(bp::Engine& e, int k, bp::Vec2 by, int steps = 10) {
  Pointer p(e);
  p.down(grabPoint(e, k));
  const float length = glm::length(by);
  p.moveBy(length > 0 ? by * (6.0f / length) : bp::Vec2(6, 0));
  const bp::Vec2 start = p.at();
  for (int s = 1; s <= steps; ++s) p.moveTo(start + by * (static_cast<float>(s) / static_cast<float>(steps)));
  p.up();
}

inline bool flagSet(const bp::Store& s, const std::string& key) { return s.getFloat(key, 0.0f) == 1.0f; }
inline std::string digit(int k) { return std::to_string(k); }
inline std::string twice(int k) { return std::to_string(k) + std::to_string(k); }

}  // namespace layout_test

namespace layout_test {

// Enters "GamePlay" at its first level as the reloaded copy (so it does not reload itself).
inline void enterGamePlay(bp::Engine& e) {
  store(e).setInt("Loaded", 3);
  store(e).setInt("Currentlevel", 0);
  open(e, "GamePlay");
}

// What a control shows: where, how big, how see-through.
struct Look {
  bp::Vec3 position, scale;
  bp::Color colour;
  bool operator==(const Look&) const = default;
};
inline Look lookOf(bp::Engine& e, int k) { return {positionOf(e, k), scaleOf(e, k), colourOf(e, k)}; }
inline std::array<Look, 10> looksOf(bp::Engine& e) {
  std::array<Look, 10> l;
  for (int k = 0; k < 10; ++k) l[static_cast<size_t>(k)] = lookOf(e, k);
  return l;
}

}  // namespace layout_test
