/*
 * Creates the engine and the scratch folder on first use and hands out the same ones afterwards,
 * as function statics.
 */
#include "fuzz/fuzz_engine.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <system_error>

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

namespace {
struct Folder {
  std::filesystem::path path;
  ~Folder() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::filesystem::path& scratchFolder() {
  static const Folder dir{[] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side in separate folders.
    auto d = base / ("baypark-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }()};
  return dir.path;
}

}  // namespace bp::fuzz
