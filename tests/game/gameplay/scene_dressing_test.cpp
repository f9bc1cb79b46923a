// The moving scenery of the shipped gameplay scenes: cranes slew, turbine rotors and the clouds
// turn on game time, the police car's lights take turns, and at night every lit lamp carries a
// flare and a light shaft that follow the camera once rendered (so do the street lamps of a dusk
// level). All of it loads with no missing model, mesh or reference.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/core/config_warnings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"
#include "game/scenery/flare_look_at.h"
#include "game/scenery/red_blue.h"
#include "game/scenery/rotators.h"
#include "game/scenery/shaft_volume.h"
#include "game/vehicle/lamp_glow.h"
#include "tests/game/gameplay/gameplay_fixture.h"

using namespace bp;
using namespace gameplay_test;

namespace {

template <class T>
std::vector<T*> activeComponents(const Scene& scene) {
  std::vector<T*> out;
  for (const auto& o : scene.objects())
    if (o->activeInHierarchy())
      for (T* c : o->getComponents<T>()) out.push_back(c);
  return out;
}

// The angle in degrees between two orientations (0 to 180).
float angleBetween(const Quat& a, const Quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

// The expected turn of `degrees` folded into 0 to 180, as angleBetween measures it.
float folded(float degrees) {
  float a = std::fmod(std::abs(degrees), 360.0f);
  return a > 180.0f ? 360.0f - a : a;
}

// The dressed scenes, entered at their first level.
std::unique_ptr<Engine> enterDressed(const std::string& scene) {
  if (scene == "GameCity") return enterScene(scene, {{"Currentlevelcity", 0}, {"car", 0}});
  if (scene == "GamePlay") return enterScene(scene, {{"Currentlevel", 0}, {"car", 0}});
  return enterScene(scene, {{"BusLevelID", 0}, {"BusID", 0}, {"BusLevelNum", 1}, {"NightMode", scene == "MainLevelNight" ? 3 : 0}});
}

class SceneDressing : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneDressing, LoadsWholeAndTurnsOnGameTime) {
  auto e = enterDressed(GetParam());
  bp::test::step(*e, 2);
  for (const std::string& w : warnMissingFields(*e, e->scene())) ADD_FAILURE() << w;
  for (const std::string& line : e->log().lines()) {
    EXPECT_EQ(line.find("cannot be loaded"), std::string::npos) << line;
  }
  const auto cranes = activeComponents<CraneRotate>(e->scene());
  const auto rotors = activeComponents<WindRotate>(e->scene());
  const auto skies = activeComponents<SkyRotate>(e->scene());
  ASSERT_FALSE(cranes.empty());
  ASSERT_FALSE(rotors.empty());
  ASSERT_EQ(skies.size(), 1u);
  // Each turns about its own axis by its rate times one second of game time.
  struct Spin {
    Component* c;
    Quat before;
    float degrees;
  };
  std::vector<Spin> spins;
  for (CraneRotate* c : cranes) {
    EXPECT_NE(c->speed, 0.0f);
    spins.push_back({c, c->transform().rotation(), c->speed});
  }
  for (WindRotate* c : rotors) spins.push_back({c, c->transform().rotation(), WindRotate::kDegreesPerSecond});
  spins.push_back({skies[0], skies[0]->transform().rotation(), skies[0]->speed});
  EXPECT_NE(skies[0]->speed, 0.0f);
  // The cloud ring stands level and turns about the world's up axis.
  const Transform& ring = *skies[0]->gameObject().transform().children().at(0);
  const Vec3 ringForward = ring.rotation() * Vec3(0, 0, 1);
  EXPECT_GT((ring.rotation() * Vec3(0, 1, 0)).y, 0.999f);
  bp::test::step(*e, 60);  // one second
  for (const Spin& s : spins)
    EXPECT_NEAR(angleBetween(s.before, s.c->transform().rotation()), folded(s.degrees), 0.05f)
        << s.c->gameObject().name();
  EXPECT_GT((ring.rotation() * Vec3(0, 1, 0)).y, 0.999f);
  const Vec3 turned = ring.rotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::acos(std::min(1.0f, glm::dot(ringForward, turned)))), std::abs(skies[0]->speed), 0.05f);
}

TEST_P(SceneDressing, ThePoliceLightsTakeTurns) {
  auto e = enterDressed(GetParam());
  const auto bars = activeComponents<RedBlue>(e->scene());
  ASSERT_EQ(bars.size(), 1u);
  ASSERT_TRUE(bars[0]->_Red && bars[0]->_Blue);
  int red = 0, blue = 0;
  for (int i = 0; i < 48; ++i) {  // 0.8 s: two cycles
    bp::test::step(*e);
    const bool r = bars[0]->_Red->activeSelf(), b = bars[0]->_Blue->activeSelf();
    EXPECT_NE(r, b) << "frame " << i;
    red += r;
    blue += b;
  }
  EXPECT_NEAR(red, 24, 2);
  EXPECT_NEAR(blue, 24, 2);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneDressing, ::testing::Values("GameCity", "GamePlay", "MainLevel", "MainLevelNight"),
                         [](const auto& info) { return info.param; });

// Night lamps: each lit lamp has its flare and its shaft, and only at night.
TEST(LampDressing, EveryLitLampHasAFlareAndAShaftAndDayLampsNone) {
  for (const bool night : {false, true}) {
    auto e = enterDressed(night ? "MainLevelNight" : "MainLevel");
    bp::test::step(*e, 2);
    int lamps = 0;
    for (const auto& o : e->scene().objects()) {
      if (!o->activeInHierarchy() || o->name() != "Light" || !o->transform().parent()) continue;
      SceneObject& lamp = o->transform().parent()->gameObject();
      if (!lamp.transform().find("Glow")) continue;  // not a street lamp
      ++lamps;
      Transform* flare = lamp.transform().find("Flare");
      Transform* shaft = lamp.transform().find("Shaft");
      EXPECT_EQ(flare != nullptr, night) << lamp.name();
      EXPECT_EQ(shaft != nullptr, night) << lamp.name();
      if (flare) {
        EXPECT_NE(flare->gameObject().getComponent<FlareLookAt>(), nullptr);
      }
      if (shaft) {
        EXPECT_NE(shaft->gameObject().getComponent<ShaftVolume>(), nullptr);
      }
    }
    EXPECT_GT(lamps, 5) << (night ? "night" : "day");
  }
}

// In "GamePlay" the lamps are off by day; a level under the dusk sky brings its own lit copy of
// every street lamp (light, flare, shaft), shown with the level and only with it.
TEST(LampDressing, DuskLevelsSwitchEveryStreetLampOn) {
  const nlohmann::json& levels = description()["levels"];
  int dusk = -1;
  {
    auto e = enterGamePlay(0, 0);
    const int posts = static_cast<int>(e->scene().findByPath("World")->getComponentsInChildren<LampGlow>(true).size());
    ASSERT_GT(posts, 5);
    for (size_t i = 0; i < levels.size(); ++i) {
      SceneObject* lights = e->scene().findByPath("Levels/Level" + std::to_string(i + 1) + "/StreetLights");
      const bool isDusk = levels[i].value("sky", "") == "dusk";
      EXPECT_EQ(lights != nullptr, isDusk) << "level " << i + 1;
      if (!lights) continue;
      dusk = static_cast<int>(i);
      EXPECT_EQ(static_cast<int>(lights->transform().children().size()), posts) << "level " << i + 1;
    }
  }
  ASSERT_GE(dusk, 0) << "no dusk level";
  auto e = enterGamePlay(dusk, 0);
  bp::test::step(*e, 2);
  SceneObject* lights = e->scene().findByPath("Levels/Level" + std::to_string(dusk + 1) + "/StreetLights");
  ASSERT_TRUE(lights && lights->activeInHierarchy());
  for (Transform* lamp : lights->transform().children()) {
    Transform* head = lamp->find("Light");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->gameObject().getComponent<Light>()->enabled()) << lamp->gameObject().name();
    EXPECT_NE(lamp->find("Flare"), nullptr);
    EXPECT_NE(lamp->find("Shaft"), nullptr);
  }
  EXPECT_FALSE(activeComponents<ShaftVolume>(e->scene()).empty());
}

// Rendered offscreen, the night's shafts and flares are seen: the shafts in view fade by their
// distance to the camera, the flares in view turn to face it.
TEST(LampDressing, RenderedNightShaftsFadeByDistanceAndFlaresFaceTheCamera) {
  RuntimeConfig rc;
  rc.echoLog = false;
  rc.render = true;
  rc.offscreen = true;
  rc.width = 320;
  rc.height = 180;
  auto e = createEngine(rc);
  auto* renderer = e->service<Renderer>();
  ASSERT_TRUE(renderer && renderer->hasGpu()) << "no offscreen GL ES 3 context";
  Store& store = storeOf(*e);
  for (const auto& [k, v] : std::map<std::string, int>{{"BusLevelID", 0}, {"BusID", 0}, {"NightMode", 3}, {"Loaded", 3}})
    store.setInt(k, v);
  ASSERT_TRUE(e->scenes().loadNow("MainLevelNight").ok);
  for (int i = 0; i < 30; ++i) e->frame(1.0 / 60.0);
  int seenShafts = 0, seenFlares = 0;
  for (ShaftVolume* s : activeComponents<ShaftVolume>(e->scene())) {
    if (!s->canCompute) continue;
    ++seenShafts;
    const float d = glm::distance(s->transform().position(), s->target->transform().position());
    MeshRenderer* r = s->gameObject().getComponent<MeshRenderer>();
    EXPECT_NEAR(r->material().getColor("_TintColor").a, d / s->multiplier, 0.02f) << s->gameObject().name();
  }
  for (FlareLookAt* f : activeComponents<FlareLookAt>(e->scene())) {
    if (!f->canCompute || !f->cam) continue;
    ++seenFlares;
    const Vec3 want = glm::normalize(f->cam->transform().position() - f->transform().position());
    EXPECT_GT(glm::dot(f->transform().forward(), want), 0.999f);
  }
  EXPECT_GT(seenShafts, 2);
  EXPECT_GT(seenFlares, 2);
}

}  // namespace
