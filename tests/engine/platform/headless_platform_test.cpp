// The headless backend behind the platform contract: what the game asks of the device, with no
// window, sound or device.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/store/store.h"
#include "engine/store/store_flusher.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// These tests drive the windowless platform through an engine and check what is left behind: log
// lines, stored values, the quit request and the screen state. A ready-made test engine is enough
// except for quitting, where the engine is put together by hand so that its store is a real file
// the test can open again.
TEST(HeadlessPlatform, EveryEngineHasOneAndItRunsFirst) {
  auto e = makeEngine();
  Platform* p = e->service<Platform>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->hasWindow());
  EXPECT_FALSE(p->hasGpu());
}

TEST(HeadlessPlatform, OpenUrlOnlyLogsTheAddress) {
  auto e = makeEngine();
  e->service<Platform>()->openUrl("https://example.org/privacy?x=1");
  EXPECT_TRUE(e->log().contains("open URL https://example.org/privacy?x=1"));
}

TEST(HeadlessPlatform, QuitWritesTheStoreAtOnceAndEndsTheRun) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "headless-quit";
  // A file left by an earlier run could already hold the expected value.
  std::filesystem::remove_all(dir);
  Engine e;
  e.addSubsystem(std::make_unique<HeadlessPlatform>(e, nullptr));
  auto& flusher = e.addSubsystem(std::make_unique<StoreFlusher>(Store::open(dir / "s.db", e.log())));
  e.provide<Store>(&flusher.store());
  e.frame(1.0 / 60);
  flusher.store().setInt("Coins", 77);
  // Without a pending change here, finding none after the quit would prove nothing.
  ASSERT_TRUE(flusher.store().hasPendingChanges());
  e.service<HeadlessPlatform>()->quit();
  EXPECT_FALSE(flusher.store().hasPendingChanges());
  EXPECT_TRUE(e.quitRequested());
  // What is on disk now is what another process would read.
  Log other;
  // A second store opened on the same file does not share the first one's memory, so 77 must have
  // been written out.
  EXPECT_EQ(Store::open(dir / "s.db", other)->getInt("Coins"), 77);
  std::filesystem::remove_all(dir);
}

TEST(HeadlessPlatform, ARequestedResolutionBecomesTheScreenAtTheNextFrame) {
  struct Case {
    int w, h;
    bool applied;
  } cases[] = {{900, 506, true}, {1920, 1080, true}, {0, 720, false}, {1280, -1, false}, {100000, 720, false}};
  for (const Case& c : cases) {
    auto e = makeEngine();
    e->screen().setResolution(c.w, c.h, true);
    EXPECT_EQ(e->screen().width, 1280);  // not before the frame's events
    step(*e);
    // The request is used up even when the size is refused, in which case the screen keeps 1280 x
    // 720 and stays windowed.
    EXPECT_FALSE(e->screen().resolutionRequested);
    EXPECT_EQ(e->screen().width, c.applied ? c.w : 1280) << c.w << "x" << c.h;
    EXPECT_EQ(e->screen().height, c.applied ? c.h : 720) << c.w << "x" << c.h;
    EXPECT_EQ(e->screen().fullScreen, c.applied);
    EXPECT_EQ(e->log().contains("refused"), !c.applied);
  }
}

}  // namespace
}  // namespace bp::test
