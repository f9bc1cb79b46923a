// The offscreen EGL surface the tests and display-less runs draw on.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bp
