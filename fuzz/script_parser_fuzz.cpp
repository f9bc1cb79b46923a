// Input scripts (--script FILE): parsed against the game's types.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/script_player.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bp::ScriptPlayer player;
  std::string error;
  std::string text(reinterpret_cast<const char*>(data), size);
  player.load(text, "fuzz.script", bp::fuzz::engine().types(), error);
  return 0;
}
