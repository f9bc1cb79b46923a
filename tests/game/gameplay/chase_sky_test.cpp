// The chase camera of "GamePlay", rendered offscreen: a band of the level's own sky shows above
// the lot, orange at dusk and blue by day.

#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"

namespace {

struct SkyBand {
  int orange = 0, blue = 0, total = 0;
};

// Counts the pixels of the top tenth of the frame (between the HUD buttons, which cover a part).
SkyBand topBand(int level) {
  bp::RuntimeConfig rc;
  rc.echoLog = false;
  rc.render = true;
  rc.offscreen = true;
  rc.width = 320;
  rc.height = 180;
  auto e = bp::createEngine(rc);
  auto* renderer = e->service<bp::Renderer>();
  EXPECT_TRUE(renderer && renderer->hasGpu()) << "no offscreen GL ES 3 context";
  SkyBand band;
  if (!renderer || !renderer->hasGpu()) return band;
  bp::Store& store = bp::storeOf(*e);
  store.setInt("Currentlevel", level);
  store.setInt("car", 0);
  store.setInt("Loaded", 3);
  store.setInt("ControlChosen", 3);  // the level runs at once, without the choice of controls over it
  EXPECT_TRUE(e->scenes().loadNow("GamePlay").ok);
  for (int i = 0; i < 30; ++i) e->frame(1.0 / 60.0);
  const bp::Image img = renderer->readPixels();
  for (int y = 0; y < img.height / 10; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.pixel(x, y);
      ++band.total;
      if (p[0] > 150 && p[0] > p[2] + 60) ++band.orange;
      if (p[2] > 150 && p[2] > p[0] + 30) ++band.blue;
    }
  return band;
}

TEST(ChaseSky, TheChaseCameraShowsTheLevelsOwnSky) {
  struct Case {
    int level;  // the stored level index
    const char* sky;
    bool dusk;
  };
  for (const Case& c : {Case{11, "dusk", true}, Case{0, "day", false}}) {
    SCOPED_TRACE(c.sky);
    const SkyBand b = topBand(c.level);
    // Most of the band is sky of the right colour; the rest is HUD.
    EXPECT_GT(c.dusk ? b.orange : b.blue, b.total / 2);
    EXPECT_LT(c.dusk ? b.blue : b.orange, b.total / 20);
  }
}

}  // namespace
