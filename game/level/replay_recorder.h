#pragma once
// Records every attempt: the pose of the vehicle tagged "Player" (and of the trailer tagged
// "Trailer") at each frame of play, from the level's start to its end. When the player wins, the
// attempt is kept for the win panel's replay, and when it is faster than the level's best park on
// disk (or there is none, or that file is damaged or of another level) it becomes the new best,
// the file the ghost of later attempts drives. A drive of "Show me" is not recorded.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/level/replay_format.h"

class ParkingLevel;

class ReplayRecorder : public bp::Component {
  BP_COMPONENT(ReplayRecorder)
 public:
  void start() override;
  void lateUpdate() override;

  // The attempt so far (or the one just won).
  const Replay& attempt() const { return attempt_; }
  bool won() const { return won_; }
  bool recording() const { return recording_; }

  static void describe(bp::TypeBuilder& t) {}

 private:
  bp::Task begin();
  void keepIfBest();

  Replay attempt_;
  bp::Ref<ParkingLevel> manager_;
  bp::Ref<bp::SceneObject> vehicle_;
  bp::Ref<bp::SceneObject> trailer_;
  float clock_ = 0;
  bool recording_ = false;
  bool won_ = false;
};

// The level's best park from disk, when there is a sound one for `level`; a damaged or foreign
// file is ignored with a log line.
std::optional<Replay> readBestPark(bp::Engine& engine, const std::string& level);
