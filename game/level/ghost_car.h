#pragma once
// The ghost of the level's best park: a translucent copy of the vehicle that drove it, moving
// along the recorded poses from the start of each attempt. It has no body or collider, so
// nothing touches it. Shown while "Ghost" is Yes (absent counts as Yes; the settings switch
// writes No); a best-park file that is damaged or of another level shows nothing (and says so
// in the log).

#include <optional>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/level/replay_format.h"

class GhostCar : public bp::Component {
  BP_COMPONENT(GhostCar)
 public:
  bp::Ref<bp::SceneObject> Vehicles;  // the vehicles by index, whose looks the ghost copies
  float Opacity = 0.35f;

  void start() override;
  void update() override;

  // The ghost's object while it shows.
  bp::SceneObject* ghost() const { return ghost_.get(); }

  static void describe(bp::TypeBuilder& t) {
    t.needs("Vehicles", &GhostCar::Vehicles).field("Opacity", &GhostCar::Opacity);
  }

 private:
  bp::Task begin();
  void build(bp::SceneObject& model);

  std::optional<Replay> best_;
  bp::Ref<bp::SceneObject> ghost_;
  float clock_ = 0;
};
