#pragma once
// The reversing camera: while the reverse gear is in, a picture in picture from a camera on the
// back of the vehicle (the trailer's back when towing), looking down onto the ground behind it,
// with guide lines (GuideLines, guide_lines.h) that bend with the steering and mark 0.5, 1 and
// 2 m. Switched by "ReversingCamera".
//
// The picture never covers a driving control: it takes the first of a few places on the screen
// that keeps clear of the ten HUD controls where the saved layout put them (and of anything in
// keepClear), shrinking when none is free; with no room anywhere it stays off. It sits on an
// object with its own (disabled) Camera, which it switches, places and fits to that rectangle.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "game/vehicle/path_prediction.h"
#include "game/vehicle/vehicle_shape.h"

namespace bp {
class Camera;
class RectTransform;
class SceneObject;
}  // namespace bp
class CarController;
class CarInput;
class buttonsetGamePlay;

class ReversingCamera : public bp::Component {
  BP_COMPONENT(ReversingCamera)
 public:
  static constexpr std::array<float, 3> kMarks{0.5f, 1.0f, 2.0f};  // m behind the bumper

  bp::Ref<bp::SceneObject> vehicle;           // empty: the vehicle tagged "Player"
  bp::Ref<CarInput> input;                    // empty: the scene's driving input
  bp::Ref<buttonsetGamePlay> controls;        // empty: the scene's HUD controls
  std::vector<bp::Ref<bp::RectTransform>> keepClear;  // more HUD parts it must not cover
  float widthShare = 0.3f;  // of the screen's width
  float aspect = 16.0f / 10.0f;
  float margin = 16;        // px kept around the picture
  float pitch = 42;         // degrees down from level
  float mountHeight = 1.0f;  // m above the ground, at most (lower on a low body)
  float guideLength = 2.5f;  // m of guide line behind the bumper

  // Showing now.
  bool showing() const { return showing_; }
  // The picture's rectangle in screen pixels (x, y from the bottom-left, width, height).
  bp::Vec4 picture() const { return picture_; }
  bp::Camera* camera() const;
  // The guide lines on the ground, world space: the left and right edges of the vehicle's path
  // (as the driver sees them: left is the vehicle's left), and each distance mark across it.
  const std::array<std::vector<bp::Vec3>, 2>& edges() const { return edges_; }
  const std::array<std::array<bp::Vec3, 2>, kMarks.size()>& marks() const { return marks_; }

  // The place for a picture of `size` pixels on a screen of `screen` pixels that keeps `margin`
  // clear of every rectangle in `avoid` (x, y, width, height); false when none of the places
  // does.
  static bool place(bp::Vec2 screen, bp::Vec2 size, float margin, const std::vector<bp::Vec4>& avoid, bp::Vec4& out);

  void start() override;
  void lateUpdate() override;
  void onDisable() override;

  static void describe(bp::TypeBuilder& t);

 private:
  bool findVehicle();
  CarInput* findInput();
  std::vector<bp::Vec4> controlRects();
  void mount();
  void buildGuides();
  void hide();

  bp::Ref<CarController> car_;
  VehicleShape shape_;
  TurnCentre turn_;
  bool showing_ = false;
  bp::Vec4 picture_{0};
  std::array<std::vector<bp::Vec3>, 2> edges_;
  std::array<std::array<bp::Vec3, 2>, kMarks.size()> marks_{};
};
