#pragma once
// The level manager: the one owner of a level's outcome. It watches the bay, runs the optional
// time limit, and decides the level won (after the vehicle has stood in the bay for one second)
// or lost (time up, the fourth counted hit, a parked car touched). The bay volumes, obstacles and
// countdown only report what they saw through the operations below; none of them writes the
// manager's fields. ParkingManager is the one every other level component addresses;
// ParkingCity differs only in how it shows the win panel and advances the mode progress.

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/common/engine_links.h"
#include "game/state/shared_types.h"

namespace bp {
class Store;
}

class ParkingLevel : public bp::Component {
 public:
  // Corner occupancy, kept by the corner volumes; the win does not depend on them.
  bool t1 = false, t2 = false, t3 = false, t0 = false;
  // The "Front" / "Back" bodies are inside the bay's end volumes.
  bool tFront = false, tBack = false;
  bp::Ref<bp::SceneObject> FinishMenu;
  bp::Ref<bp::SceneObject> TimerCountMen;
  bp::Ref<bp::SceneObject> Controller;
  bp::Ref<bp::SceneObject> FailedMenu;
  int CollisionScore0 = 3;
  int CollisionScore1 = 2;
  int CollisionScore2 = 1;
  int CollisionScore3 = 0;
  bool isFinish = false;
  bool FinisheD = false;
  bool Score = false;
  bool canLoadinnn = true;
  float endTime = 0;
  LabelRef CountDownText;
  LabelRef CollistionCountText;
  LabelRef FinishScoreText;
  int CollisionCount = 0;
  RendererRef ParkRenderer;
  bp::Ref<bp::SceneObject> Helper;
  SoundRef AlarmSound;
  bp::Ref<bp::SceneObject> star1, star2, star3;
  ClipName clipSucces, clipLost;
  SoundRef As;
  bool timeLimit = false;
  bp::Ref<bp::SceneObject> TimeDownMenu;
  LabelRef bestTime, currentTime;
  VehicleType vType = VehicleType::Car;
  LabelRef _text;
  float seconds = 59;
  float minutes = 0;
  // State: the level is being driven by "Show me"; its win earns, records and unlocks nothing.
  bool demonstration = false;

  // The fourth counted hit loses the level.
  static constexpr int kHitsToLose = 4;

  void start() override;
  void update() override;

  // --- What the other level components report ---
  // The body tagged "Front" / "Back" came into (true) or left (false) the bay's end volume.
  void frontInBay(bool inside);
  void backInBay(bool inside);
  // A corner volume (`tNum` 1 to 4: t0 to t3) holds or no longer holds the vehicle or trailer.
  void cornerHeld(int tNum, bool inside);
  // A counted hit on an obstacle: the count, its label, the alarm; at the fourth the level is
  // lost (fail panel, controls hidden, vehicle frozen, the manager ends). False when the level
  // is already over and nothing was counted.
  bool countHit();
  // A counted touch of a parked car: counted as a hit, and the level is lost at once (the
  // controls stay and the vehicle is not frozen).
  bool parkedCarTouched();
  // Time up is TimeFailed (below).
  // Won or lost: nothing changes the outcome any more.
  bool levelOver() const { return FinisheD || lost_ || destroyPending(); }

  // The completion check: one second after the vehicle came to stand in the bay, the win.
  bp::Task CheckTimeToFinisheD();
  // One step of the time limit.
  void TimeDown();
  // Lost by time.
  void TimeFailed();
  std::string ReadBestTime() const;
  std::string ReadCurrentTIme() const;

  bool checkPending() const { return isRunning(check_); }
  bool lost() const { return lost_; }

 protected:
  template <class C>
  static void describeFields(bp::TypeBuilder& t, bool withHelper) {
    // The panels, labels and sounds the outcome drives: a scene leaving one out is told so.
    t.needs("FinishMenu", &C::FinishMenu)
        .needs("TimerCountMen", &C::TimerCountMen)
        .needs("Controller", &C::Controller)
        .needs("FailedMenu", &C::FailedMenu)
        .field("CollisionScore0", &C::CollisionScore0)
        .field("CollisionScore1", &C::CollisionScore1)
        .field("CollisionScore2", &C::CollisionScore2)
        .field("CollisionScore3", &C::CollisionScore3)
        .needs("CountDownText", &C::CountDownText)
        .needs("CollistionCountText", &C::CollistionCountText)
        .needs("FinishScoreText", &C::FinishScoreText)
        .needs("ParkRenderer", &C::ParkRenderer)
        .needs("AlarmSound", &C::AlarmSound)
        .needs("star1", &C::star1)
        .needs("star2", &C::star2)
        .needs("star3", &C::star3)
        .needs("clipSucces", &C::clipSucces)
        .needs("clipLost", &C::clipLost)
        .field("timeLimit", &C::timeLimit)
        // Left out where a stand-alone countdown keeps the clock shown.
        .field("TimeDownMenu", &C::TimeDownMenu)
        .needs("bestTime", &C::bestTime)
        .needs("currentTime", &C::currentTime)
        .field("vType", &C::vType)
        .needs("_text", &C::_text)
        .field("seconds", &C::seconds)
        .field("minutes", &C::minutes);
    if (withHelper) t.needs("Helper", &C::Helper);
    t.op("TimeDown", &C::TimeDown).op("TimeFailed", &C::TimeFailed);
  }
  // Step 6 of the win: the win panel.
  virtual void showWinPanel() = 0;
  // Step 7 of the win: the mode progress.
  virtual void advanceModes(bp::Store& store) = 0;

 private:
  void award(bp::Store& store);
  int levelId(const bp::Store& store) const;
  // Counts one hit (count, label, alarm) unless the level is over.
  bool recordHit();

  bp::TaskHandle check_;
  bool lost_ = false;
};

class ParkingManager : public ParkingLevel {
  BP_COMPONENT(ParkingManager)
 public:
  // Shows the win panel.
  void complete();
  static void describe(bp::TypeBuilder& t) {
    describeFields<ParkingManager>(t, true);
    t.op("complete", &ParkingManager::complete);
  }

 protected:
  void showWinPanel() override { complete(); }
  // Each mode flag that is set advances its mode.
  void advanceModes(bp::Store& store) override;
};

class ParkingCity : public ParkingLevel {
  BP_COMPONENT(ParkingCity)
 public:
  // Its guide display is its own, not assigned in the scene.
  static void describe(bp::TypeBuilder& t) { describeFields<ParkingCity>(t, false); }

 protected:
  void showWinPanel() override;
  // The parking mode advances on every win, whatever the flags.
  void advanceModes(bp::Store& store) override;
};
