// The cost of one fixed physics step with a vehicle driving among 60 static boxes and 10 triggers,
// beside bare Bullet stepping the same world (same bodies and shapes, no transform sync, forces,
// wheels or events), so that our layer's overhead shows as a ratio.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace bp {
namespace {

std::string parkingLot() {
  std::vector<std::string> objects{test::roadJson(), test::vehicleJson({})};
  for (int i = 0; i < 60; ++i) {
    const float x = static_cast<float>(i % 10) * 6 - 27, z = static_cast<float>(i / 10) * 8 - 20;
    objects.push_back(R"({"name": "Box)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
                      ", 0.5, " + std::to_string(z) +
                      R"(], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})");
  }
  for (int i = 0; i < 10; ++i)
    objects.push_back(R"({"name": "Zone)" + std::to_string(i) + R"(", "position": [)" +
                      std::to_string(static_cast<float>(i) * 3 - 13.5f) +
                      R"(, 1, 3], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]})");
  return test::sceneJson(objects);
}

std::unique_ptr<Engine> drivingEngine() {
  auto e = test::makeEngine();
  test::loadScene(*e, parkingLot());
  test::step(*e, 10, Time::kFixedStep);
  for (const char* w : {"Car/FL", "Car/FR", "Car/RL", "Car/RR"}) {
    auto* wheel = e->scene().findByPath(w)->getComponent<WheelCollider>();
    wheel->setMotorTorque(150);
    if (w[4] == 'F') wheel->setSteerAngle(12);  // circles through the lot
  }
  return e;
}

void BM_FixedStep(benchmark::State& state) {
  auto e = drivingEngine();
  PhysicsWorld& world = *e->service<PhysicsWorld>();
  for (auto _ : state) world.fixedStep(*e, static_cast<float>(Time::kFixedStep));
}
BENCHMARK(BM_FixedStep);

void BM_BareBulletStep(benchmark::State& state) {
  auto e = drivingEngine();
  PhysicsWorld& world = *e->service<PhysicsWorld>();
  for (auto _ : state) world.stepBulletOnly(static_cast<float>(Time::kFixedStep));
}
BENCHMARK(BM_BareBulletStep);

// Both in one run, alternating blocks of steps; reports the mean cost of each and their ratio.
void BM_OverheadRatio(benchmark::State& state) {
  auto ours = drivingEngine();
  auto bare = drivingEngine();
  PhysicsWorld& oursWorld = *ours->service<PhysicsWorld>();
  PhysicsWorld& bareWorld = *bare->service<PhysicsWorld>();
  using Clock = std::chrono::steady_clock;
  double oursNs = 0, bareNs = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < 50; ++i) oursWorld.fixedStep(*ours, static_cast<float>(Time::kFixedStep));
    auto t1 = Clock::now();
    for (int i = 0; i < 50; ++i) bareWorld.stepBulletOnly(static_cast<float>(Time::kFixedStep));
    auto t2 = Clock::now();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    n += 50;
  }
  state.counters["ours_us"] = oursNs / n / 1000;
  state.counters["bullet_us"] = bareNs / n / 1000;
  state.counters["ratio"] = bareNs > 0 ? oursNs / bareNs : 0;
}
BENCHMARK(BM_OverheadRatio);

}  // namespace
}  // namespace bp

BENCHMARK_MAIN();
