#include "fuzz/fuzz_engine.h"

#include <memory>

#include "app/runtime.h"

namespace bp::fuzz {

Engine& engine() {
  static std::unique_ptr<Engine> e = [] {
    RuntimeConfig rc;
    rc.assetRoots = defaultAssetRoots();
    rc.echoLog = false;
    rc.headless = true;
    return createEngine(rc);
  }();
  return *e;
}

}  // namespace bp::fuzz
