// The saved switches in the shipped gameplay scenes: each carries a SettingsLoader, its ambient
// sound is heard exactly when "AmbientSound" is 3 (read from the audio backend's voices), and its
// main camera's shafts and grading are on exactly at 3.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sun_shafts.h"
#include "game/frontend/settings_loader.h"
#include "game/scenery/mobile_color_grading.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace bp::test {
namespace {

TEST(SettingsScenes, EachGameplaySceneAppliesTheSavedSwitches) {
  struct Case {
    int ambient, shafts, grading;
  };
  for (const char* scene : {"GamePlay", "GameCity", "MainLevel", "MainLevelNight"}) {
    for (const Case c : {Case{3, 3, 3}, Case{0, 0, 0}, Case{1, 3, 1}, Case{3, 0, 3}}) {
      SCOPED_TRACE(std::string(scene) + " " + std::to_string(c.ambient) + std::to_string(c.shafts) +
                   std::to_string(c.grading));
      auto e = gameplay_test::enterScene(scene, {{"FirstRun", 3}, {"AmbientSound", c.ambient},
                                                 {"SunShaft", c.shafts}, {"ColorEffects", c.grading}});
      step(*e, 3);
      SceneObject* ambient = e->scene().findByPath("Sounds/Ambient");
      ASSERT_NE(ambient, nullptr);
      ASSERT_FALSE(e->enabledOfType<SettingsLoader>().empty());
      const AudioSource& source = *ambient->getComponent<AudioSource>();
      const VoiceReport heard = e->service<Audio>()->backend().report(source.voice());
      EXPECT_EQ(heard.playing, c.ambient == 3);
      Camera* cam = Camera::main(*e);
      ASSERT_NE(cam, nullptr);
      const SceneObject& o = cam->gameObject();
      ASSERT_NE(o.getComponent<SunShafts>(), nullptr);
      ASSERT_NE(o.getComponent<MobileColorGrading>(), nullptr);
      EXPECT_EQ(o.getComponent<SunShafts>()->enabled(), c.shafts == 3);
      EXPECT_EQ(o.getComponent<MobileColorGrading>()->enabled(), c.grading == 3);
    }
  }
}

}  // namespace
}  // namespace bp::test
