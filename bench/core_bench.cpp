// Frame cost of the engine core: 1,000 to 100,000 objects, each with one component that updates
// every frame; items_per_second shows whether the cost per object stays flat as the count grows.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "tests/support/test_engine.h"

namespace {

class Spinner : public bp::Component {
  BP_COMPONENT(Spinner)
 public:
  float speed = 90;
  static void describe(bp::TypeBuilder& t) { t.field("speed", &Spinner::speed); }
  void update() override { transform().rotate(bp::kUp, speed * time().deltaTime()); }
};

void BM_FrameThousandUpdatingObjects(benchmark::State& state) {
  auto engine = bp::test::makeEngine();
  // Built in code: a scene file holds at most 20,000 objects.
  for (int i = 0; i < state.range(0); ++i) {
    bp::SceneObject& o = engine->scene().createObject("O" + std::to_string(i));
    o.transform().setPosition({i % 40, 0, i / 40});
    o.addComponent<Spinner>();
  }
  engine->frame(1.0 / 60);
  for (auto _ : state) engine->frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameThousandUpdatingObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LoadThousandObjectScene(benchmark::State& state) {
  auto engine = bp::test::makeEngine();
  engine->types().add<Spinner>();
  nlohmann::json doc;
  doc["objects"] = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i)
    doc["objects"].push_back({{"name", "O" + std::to_string(i)}, {"components", {{{"type", "Spinner"}, {"speed", 10}}}}});
  for (auto _ : state) engine->scenes().loadFromJson("Bench", doc);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
