// From the driver's seat of every vehicle the bay ahead shows through the windscreen: a green
// target standing in front of the vehicle fills a good share of the middle of the dashboard
// camera's picture (drawn offscreen), so neither the body, the interior nor opaque glass hides it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/test_engine.h"

using namespace bp;

namespace {

struct Seat {
  const char* vehicle;
  const char* unit;
};

class Windscreen : public ::testing::TestWithParam<Seat> {};

TEST_P(Windscreen, TheBayAheadShowsThroughIt) {
  const Seat s = GetParam();
  auto engine = test::makeRenderEngine(160, 90);
  Renderer* renderer = engine->service<Renderer>();
  ASSERT_TRUE(renderer && renderer->hasGpu()) << "no offscreen GL ES 3 context";
  // Ground, the vehicle, and a green target where the bay would be: 14 m ahead, 12 m wide.
  test::loadScene(*engine, std::string(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]},
      {"type": "MeshRenderer", "mesh": "Box", "material": "materials/unlit.json", "color": "#404040"}], "scale": [200, 1, 200]},
    {"name": "Target", "position": [0, 2.5, 16], "scale": [14, 6, 0.5], "components": [
      {"type": "MeshRenderer", "mesh": "Box", "material": "materials/unlit.json", "color": "#00FF00"}]},
    {"name": "Vehicle", "template": ")") + s.vehicle + R"(", "position": [0, 0.02, 0]}]})");
  SceneObject* mount = engine->scene().findByPath(std::string("Vehicle/") + s.unit + "CameraMounts/Dashboard");
  ASSERT_NE(mount, nullptr);
  Camera* cam = mount->getComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  cam->setEnabled(true);
  for (int i = 0; i < 3; ++i) engine->frame(1.0 / 60.0);
  const Image image = renderer->readPixels();
  // The middle third of the picture, where the road ahead is.
  int green = 0, total = 0;
  for (int y = image.height / 3; y < image.height * 2 / 3; ++y)
    for (int x = image.width / 3; x < image.width * 2 / 3; ++x) {
      const uint8_t* p = image.pixel(x, y);
      ++total;
      if (p[1] > 90 && p[1] > p[0] + 50 && p[1] > p[2] + 50) ++green;
    }
  EXPECT_GT(green, total / 3) << s.vehicle << ": only " << green << " of " << total << " middle pixels show the bay";
}

INSTANTIATE_TEST_SUITE_P(Roster, Windscreen,
                         ::testing::Values(Seat{"Car0", ""}, Seat{"Car1", ""}, Seat{"Car2", ""}, Seat{"Bus0", ""},
                                           Seat{"Bus1", ""}, Seat{"Truck0", ""}, Seat{"Truck1", "Tractor/"}),
                         [](const auto& info) { return std::string(info.param.vehicle); });

}  // namespace
