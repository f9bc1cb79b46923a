#pragma once
// The wheel path: lines on the ground where the wheels will go over the next metres if the
// steering stays where it is, forwards or (with the reverse gear in) backwards. For the vehicle
// the outer front wheel and the inner rear wheel (the edges of the ground it sweeps), and for a
// towed trailer its two wheel tracks. Switched by "PathArc" (off unless the player turns it on).
//
// The lines are one mesh built in world space each frame and drawn by a MeshRenderer on an
// object of its own, like a trail.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/vehicle/path_prediction.h"
#include "game/vehicle/vehicle_shape.h"

namespace bp {
class SceneObject;
}
class CarController;
class CarInput;

class PathArc : public bp::Component {
  BP_COMPONENT(PathArc)
 public:
  enum Track { OuterFront = 0, InnerRear = 1, TrailerOuter = 2, TrailerInner = 3 };
  static constexpr int kTracks = 4;

  bp::Ref<bp::SceneObject> vehicle;  // empty: the vehicle tagged "Player"
  bp::Ref<CarInput> input;           // empty: the scene's driving input
  float length = 6;                  // m of travel shown
  float width = 0.16f;               // m, each line
  bp::AssetRef<bp::Material> material;  // none: "materials/path_arc.json"
  std::array<bp::Color, kTracks> colors{bp::Color{1.0f, 0.85f, 0.25f, 0.85f}, bp::Color{0.25f, 0.8f, 1.0f, 0.85f},
                                        bp::Color{1.0f, 0.55f, 0.2f, 0.85f}, bp::Color{1.0f, 0.55f, 0.2f, 0.85f}};

  // Showing now, and the direction shown.
  bool showing() const { return showing_; }
  bool reversing() const { return reversing_; }
  // The lines' centres, world space, on the ground (empty for a track not shown).
  const std::vector<bp::Vec3>& track(Track t) const { return tracks_[static_cast<size_t>(t)]; }
  // Which wheel collider each vehicle track follows (0 front left, 1 front right, 2 rear left,
  // 3 rear right), as chosen for the current steering.
  int wheelOf(Track t) const;
  const bp::Mesh* mesh() const { return mesh_.get(); }

  void start() override;
  void lateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

  static void describe(bp::TypeBuilder& t);

 private:
  bool findVehicle();
  bool goingBack(const CarInput* in) const;
  void predict();
  void build();
  bp::SceneObject* drawing();

  bp::Ref<CarController> car_;
  VehicleShape shape_;
  TurnCentre turn_;
  bool showing_ = false;
  bool reversing_ = false;
  float steer_ = 0;
  std::array<std::vector<bp::Vec3>, kTracks> tracks_;
  bp::Ref<bp::SceneObject> drawing_;
  std::shared_ptr<bp::Mesh> mesh_;
};
