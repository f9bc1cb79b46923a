#pragma once
// Drives a level of a generated gameplay scene as its description's "drive" says: the level's
// vehicle, from its start point, through the waypoints to the stop point in the bay, where it
// holds still until the level ends (or two simulated minutes pass).

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/wheel_collider.h"
#include "game/level/autopilot.h"
#include "game/level/parking_level.h"
#include "game/vehicle/car_controller.h"
#include "tests/support/test_engine.h"

namespace gameplay_test {

inline constexpr double kDt = 1.0 / 60.0;

struct DriveOutcome {
  bool won = false;
  int hits = 0;
  float seconds = 0;    // from the start of the drive to the end of the level
  std::string where;    // the vehicle's pose and the bay flags at the end, for a failure message
};

// Where the rear axle stops in the level's bay.
inline Waypoint stopPoint(const nlohmann::json& bay, bp::SceneObject& vehicle, float rearAxleZ) {
  return bayStopPoint(bay[0].get<float>(), bay[1].get<float>(), bay[2].get<float>(), bay[4].get<float>(), vehicle, rearAxleZ);
}

// The time the level gives, in seconds of play (0 for none): the manager's limit or the
// stand-alone countdown, each running out after about seconds + 59 x minutes.
inline float timeBudget(const nlohmann::json& level) {
  for (const char* key : {"time", "countdown"})
    if (level.contains(key)) return level[key][1].get<float>() + 59.0f * level[key][0].get<float>();
  return 0;
}

// Drives the active level of `e` once the scene has started. The vehicle is the one tagged
// "Player"; a heavy one (bus, truck) is steered with a longer look ahead.
inline DriveOutcome driveLevel(bp::Engine& e, const nlohmann::json& level, bool heavy) {
  DriveOutcome out;
  bp::test::step(e, 30, kDt);  // the vehicle stands at the start; the input would find it now
  bp::SceneObject* vehicle = e.findWithTag("Player");
  bp::SceneObject* managerObject = e.findWithTag("Manager");
  if (!vehicle || !managerObject) {
    out.where = vehicle ? "no level manager" : "no vehicle";
    return out;
  }
  CarController* controller = vehicle->getComponent<CarController>();
  ParkingManager* manager = managerObject->getComponent<ParkingManager>();
  if (!controller || !manager) {
    out.where = "no drive model or no ParkingManager";
    return out;
  }
  const nlohmann::json& drive = level["drive"];
  std::vector<Waypoint> path;
  for (const auto& w : drive["path"]) path.push_back({w[0].get<float>(), w[1].get<float>(), w[2] == "r"});
  const float rearZ = controller->Wheel_Colliders[2]->transform().localPosition().z;
  Waypoint stop = stopPoint(level["bay"], *vehicle, rearZ);
  stop.reverse = drive.contains("final") ? drive["final"] == "r" : path.back().reverse;
  path.push_back(stop);
  Autopilot pilot(*controller, path, heavy);

  const int limit = 60 * 120;
  int frames = 0;
  for (; frames < limit && !manager->FinisheD && !manager->destroyPending() && !manager->lost(); ++frames) {
    if (!pilot.finished()) pilot.drive();
    else controller->Move(0, 0, 0, 1);
    e.frame(kDt);
  }
  out.won = manager->FinisheD;
  out.hits = manager->CollisionCount;
  out.seconds = static_cast<float>(frames * kDt);
  const bp::Vec3 p = vehicle->transform().position();
  char buf[200];
  std::snprintf(buf, sizeof buf, "vehicle at %.2f, %.2f yaw %.1f; pilot done %d; hits %d; front %d back %d; lost %d",
                p.x, p.z, vehicle->transform().eulerAngles().y, pilot.finished(), manager->CollisionCount,
                manager->tFront, manager->tBack, manager->lost() || manager->destroyPending());
  out.where = buf;
  return out;
}

// A rough measure of what a level asks of the driver, from its description: the vehicles to
// keep clear of (one each, two for the moving bus), the other obstacles (half each), a
// reversing manoeuvre (two) and a clock (three).
inline double levelDemand(const nlohmann::json& level) {
  double d = 0;
  for (const auto& p : level.value("props", nlohmann::json::array())) {
    const std::string kind = p[0];
    d += kind == "ParkedCar" || kind == "ParkedBus" ? 1.0 : 0.5;
  }
  if (level.contains("aibus")) d += 2;
  for (const auto& w : level["drive"]["path"])
    if (w[2] == "r") {
      d += 2;
      break;
    }
  if (timeBudget(level) > 0) d += 3;
  return d;
}

// The mean demand of each run of `block` levels, in order.
inline std::vector<double> demandByBlock(const nlohmann::json& levels, size_t block) {
  std::vector<double> means;
  for (size_t i = 0; i < levels.size(); i += block) {
    double sum = 0;
    size_t n = 0;
    for (; n < block && i + n < levels.size(); ++n) sum += levelDemand(levels[i + n]);
    means.push_back(sum / static_cast<double>(n));
  }
  return means;
}

// The checks every generated level must pass: won, no hit, inside its time.
inline void expectCleanWin(const DriveOutcome& r, const nlohmann::json& level, const std::string& name) {
  EXPECT_TRUE(r.won) << name << " not won after " << r.seconds << " s; " << r.where;
  EXPECT_EQ(r.hits, 0) << name;
  if (const float budget = timeBudget(level); budget > 0) {
    EXPECT_LT(r.seconds, budget) << name;
  }
  std::printf("%s ended after %.1f s\n", name.c_str(), r.seconds);
}

}  // namespace gameplay_test
