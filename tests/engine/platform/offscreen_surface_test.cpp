// The offscreen EGL surface the tests and display-less runs draw on, made where it is used or on a worker.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/offscreen_surface.h"
#include "engine/platform/platform.h"

namespace bp {
namespace {

TEST(OffscreenSurface, MakesAGlEs3ContextWithoutADisplay) {
  std::string error;
  auto s = OffscreenSurface::create(error);
  // No silent skip: a machine without Mesa's EGL fails here, saying why.
  ASSERT_TRUE(s) << error;
  EXPECT_NE(Platform::glRendererName().find("OpenGL ES 3"), std::string::npos) << Platform::glRendererName();
  // A second one (tests make many engines) works as well once the first is gone.
  s.reset();
  auto again = OffscreenSurface::create(error);
  ASSERT_TRUE(again) << error;
}

// Made on a worker, as a display-less run makes it while its first scene loads: the context is
// current on the thread that first asks, and what came (or why nothing did) is logged there.
TEST(OffscreenSurface, AContextMadeOnAnotherThreadIsCurrentWhereTheGpuIsFirstAskedFor) {
  Engine e;
  HeadlessPlatform p(e, std::async(std::launch::async, [] {
                       PendingSurface made;
                       made.surface = OffscreenSurface::create(made.error);
                       if (made.surface) made.surface->release();
                       return made;
                     }));
  ASSERT_TRUE(p.hasGpu()) << (e.log().lines().empty() ? "" : e.log().lines().back());
  EXPECT_NE(Platform::glRendererName().find("OpenGL ES 3"), std::string::npos) << Platform::glRendererName();
  EXPECT_TRUE(e.log().contains("renderer: offscreen"));
  EXPECT_TRUE(p.hasGpu());  // asked again: the same context, no second line
  EXPECT_EQ(std::count_if(e.log().lines().begin(), e.log().lines().end(),
                          [](const std::string& l) { return l.find("renderer: offscreen") != std::string::npos; }),
            1);

  Engine without;
  HeadlessPlatform none(without, std::async(std::launch::async, [] { return PendingSurface{nullptr, "no EGL here"}; }));
  EXPECT_FALSE(none.hasGpu());
  EXPECT_TRUE(without.log().contains("renderer: no offscreen GL ES 3 context (no EGL here); drawing nothing"));
}

}  // namespace
}  // namespace bp
