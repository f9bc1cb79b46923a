// Best-park (ghost) files as a level reads them through the game's file service, and the same
// bytes with their check made good, so that mutations get past it to the frames. What decodes
// must be what the ghost and the replay player rely on, and write back as a file that reads again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/game_files.h"
#include "fuzz/fuzz_engine.h"
#include "game/level/replay_format.h"
#include "game/level/replay_recorder.h"

namespace {

constexpr const char* kLevel = "GamePlay/Level6";

bool finite(const ReplayPose& p) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(p.position[i])) return false;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(p.rotation[i])) return false;
  return true;
}

void check(const Replay& r) {
  if (r.frames.empty() || r.frames.size() > kMaxReplayFrames) __builtin_trap();
  float last = 0;
  for (const ReplayFrame& f : r.frames) {
    if (!std::isfinite(f.time) || f.time < last || !finite(f.vehicle) || !finite(f.trailer)) __builtin_trap();
    last = f.time;
  }
  // The player scrubs anywhere, before the start and past the end too.
  for (float t : {-1.0f, 0.0f, r.duration() * 0.37f, r.duration(), r.duration() + 1.0f}) {
    const ReplayFrame f = r.at(t);
    if (!finite(f.vehicle) || !finite(f.trailer)) __builtin_trap();
  }
  // What was read writes back as a file that reads again as the same attempt (the reader may
  // tidy a pose, so the bytes need not match).
  std::string why;
  const auto again = decodeReplay(encodeReplay(r), why);
  if (!again || again->level != r.level || again->trailer != r.trailer || again->frames.size() != r.frames.size())
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bp::Engine& e = bp::fuzz::engine();
  bp::GameFiles* files = e.service<bp::GameFiles>();
  if (!files) __builtin_trap();
  std::span<const uint8_t> input(data, size);
  std::string error;
  if (!files->write(bestParkFile(kLevel), input, error)) __builtin_trap();
  if (auto r = readBestPark(e, kLevel)) {
    if (r->level != kLevel) __builtin_trap();
    check(*r);
  }
  e.log().clear();

  // The check made good: FNV-1a of every byte before it.
  if (size >= 4) {
    std::vector<uint8_t> fixed(data, data + size);
    uint32_t h = 2166136261u;
    for (size_t i = 0; i + 4 < size; ++i) h = (h ^ fixed[i]) * 16777619u;
    for (int i = 0; i < 4; ++i) fixed[size - 4 + i] = static_cast<uint8_t>(h >> (8 * i));
    std::string why;
    if (auto r = decodeReplay(fixed, why)) check(*r);
    else if (why.empty()) __builtin_trap();
  }
  return 0;
}
