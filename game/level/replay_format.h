#pragma once
// A recorded attempt: the pose of the vehicle (and of its trailer) at every frame, and the file
// it is kept in. The file is small and binary, little-endian:
//
//   "BPRP"            4 bytes, the file's mark
//   version           u16 (1)
//   flags             u16: bit 0, the frames carry a trailer pose
//   vehicle           u8, the vehicle index ("car")
//   level name size   u8, 1 to 64, then that many bytes ("GamePlay/Level6")
//   frame count       u32, 1 to kMaxReplayFrames
//   frames            time f32 (seconds from the start, never decreasing), position 3 x f32,
//                     rotation quaternion x, y, z, w f32; then the trailer's position and
//                     rotation when flagged
//   check             u32, FNV-1a of every byte before it
//
// Reading trusts nothing: a wrong mark, version, size or check, a non-finite number, a time that
// goes back or a rotation that is not one gives no replay and says why.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct ReplayPose {
  bp::Vec3 position{0};
  bp::Quat rotation{1, 0, 0, 0};
};

struct ReplayFrame {
  float time = 0;
  ReplayPose vehicle;
  ReplayPose trailer;
};

struct Replay {
  std::string level;  // the scene and the level object, "GamePlay/Level6"
  int vehicle = 0;
  bool trailer = false;
  std::vector<ReplayFrame> frames;

  float duration() const { return frames.empty() ? 0.0f : frames.back().time; }
  // The poses at `t` seconds, between the two frames around it.
  ReplayFrame at(float t) const;
};

inline constexpr uint16_t kReplayVersion = 1;
// Ten minutes at 60 frames a second.
inline constexpr uint32_t kMaxReplayFrames = 36000;
inline constexpr size_t kMaxReplayBytes = 128 + size_t{kMaxReplayFrames} * 60;

std::vector<uint8_t> encodeReplay(const Replay& replay);
// The replay in `bytes`; nullopt (and `why`) for a damaged or foreign file.
std::optional<Replay> decodeReplay(std::span<const uint8_t> bytes, std::string& why);

// The file name a level's best park is kept under ("best_GamePlay_Level6.bpr").
std::string bestParkFile(const std::string& level);
