// Every scene the game ships loads without a configuration warning: no component is left without
// a reference it needs.

#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/core/config_warnings.h"

namespace bp::test {
namespace {

TEST(ShippedScenes, EachLoadsWithoutAConfigurationWarning) {
  RuntimeConfig rc;
  rc.echoLog = false;
  auto e = createEngine(rc);
  const std::vector<std::string> names = e->scenes().sceneNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(e->scenes().loadNow(name).ok);
    std::string all;
    for (const std::string& w : warnMissingFields(*e, e->scene())) all += w + "\n";
    EXPECT_EQ(all, "");
  }
}

}  // namespace
}  // namespace bp::test
