// Store files: any bytes where the store file should be. It opens, takes a change, flushes and
// reads back what it flushed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = bp::fuzz::scratchFolder();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const auto file = folder / "save.db";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bp::Log log;
  log.setEcho(false);
  {
    auto store = bp::Store::open(file, log);
    store->setInt("Coins", 1400);
    store->setFloat("CarSeconds2", 20.5f);
    if (!store->flush()) return 0;
  }
  auto reopened = bp::Store::open(file, log);
  if (reopened->getInt("Coins") != 1400 || reopened->getFloat("CarSeconds2") != 20.5f) __builtin_trap();
  return 0;
}
