/*
 * Turns a recorded drive into bytes and back, and samples it at any time along the way. Encoding
 * appends each field to one growing buffer and ends with a hash of what came before. Decoding
 * walks the same order with a cursor, so a change of layout has to be made on both sides. The
 * cursor's reads check no bounds; decodeReplay tests the sizes before it reads.
 */
#include "game/level/replay_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr char kMark[4] = {'B', 'P', 'R', 'P'};
constexpr size_t kMaxLevelName = 64;

// Xor first and multiply second is what makes this FNV-1a; the other order gives different sums,
// and existing files would fail their check.
uint32_t fnv1a(std::span<const uint8_t> bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

class Writer {
 public:
  void u8(uint8_t v) { out.push_back(v); }
  void u16(uint16_t v) {
    // Low byte first whatever the host's own order: 0x0102 is written as 02, 01.
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    u32(v);
  }
  void pose(const ReplayPose& p) {
    for (int i = 0; i < 3; ++i) f32(p.position[i]);
    f32(p.rotation.x);
    f32(p.rotation.y);
    f32(p.rotation.z);
    f32(p.rotation.w);
  }
  std::vector<uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes(b) {}
  // Subtracting avoids the overflow that pos + n could have; it relies on pos never passing the
  // end.
  bool has(size_t n) const { return bytes.size() - pos >= n; }
  uint8_t u8() { return bytes[pos++]; }
  uint16_t u16() {
    uint16_t v = 0;
    for (int i = 0; i < 2; ++i) v = static_cast<uint16_t>(v | bytes[pos++] << (8 * i));
    return v;
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[pos++]) << (8 * i);
    return v;
  }
  float f32() {
    const uint32_t v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  // A pose; false for a non-finite number or a rotation that is not a unit quaternion.
  bool pose(ReplayPose& p) {
    float f[7];
    for (float& x : f) {
      x = f32();
      if (!std::isfinite(x) || std::abs(x) > 1e6f) return false;
    }
    p.position = {f[0], f[1], f[2]};
    bp::Quat q;
    q.x = f[3];
    q.y = f[4];
    q.z = f[5];
    q.w = f[6];
    const float len = glm::length(q);
    // A length of 1.005 passes and is scaled back to 1; 1.02 is refused. A zero quaternion fails
    // here too, so the division below has a usable length.
    if (std::abs(len - 1.0f) > 0.01f) return false;
    p.rotation = q / len;
    return true;
  }
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

ReplayPose mix(const ReplayPose& a, const ReplayPose& b, float s) {
  return {glm::mix(a.position, b.position, s), glm::slerp(a.rotation, b.rotation, s)};
}

}  // namespace

ReplayFrame Replay::at(float t) const {
  if (frames.empty()) return {};
  if (t <= frames.front().time) return frames.front();
  if (t >= frames.back().time) return frames.back();
  // Finds the first frame later than t. With frames at 0, 1 and 3 s and t = 2, next is the frame
  // at 3, the one before it is at 1, and s is 0.5.
  auto next = std::upper_bound(frames.begin(), frames.end(), t, [](float v, const ReplayFrame& f) { return v < f.time; });
  const ReplayFrame& b = *next;
  const ReplayFrame& a = *(next - 1);
  const float span = b.time - a.time;
  const float s = span > 0 ? (t - a.time) / span : 1.0f;
  return {t, mix(a.vehicle, b.vehicle, s), mix(a.trailer, b.trailer, s)};
}

// Encodes an empty level name or an empty frame list as it stands, but decodeReplay refuses both.
std::vector<uint8_t> encodeReplay(const Replay& replay) {
  Writer w;
  for (char c : kMark) w.u8(static_cast<uint8_t>(c));
  w.u16(kReplayVersion);
  w.u16(replay.trailer ? 1 : 0);
  // One byte holds the index, so -1 is stored as 0 and 300 as 255.
  w.u8(static_cast<uint8_t>(std::clamp(replay.vehicle, 0, 255)));
  const std::string name = replay.level.substr(0, kMaxLevelName);
  w.u8(static_cast<uint8_t>(name.size()));
  for (char c : name) w.u8(static_cast<uint8_t>(c));
  const size_t count = std::min<size_t>(replay.frames.size(), kMaxReplayFrames);
  w.u32(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const ReplayFrame& f = replay.frames[i];
    w.f32(f.time);
    w.pose(f.vehicle);
    if (replay.trailer) w.pose(f.trailer);
  }
  // The hash is taken before its own four bytes are appended, so it covers all but itself.
  w.u32(fnv1a(w.out));
  return w.out;
}

std::optional<Replay> decodeReplay(std::span<const uint8_t> bytes, std::string& why) {
  Reader r(bytes);
  // The reads down to the name size take 10 bytes, which this length test covers. It has to come
  // before memcmp, which would read past a shorter input.
  if (!r.has(14) || std::memcmp(bytes.data(), kMark, 4) != 0) {
    why = "not a replay file";
    return std::nullopt;
  }
  r.pos = 4;
  if (const uint16_t version = r.u16(); version != kReplayVersion) {
    why = "version " + std::to_string(version) + ", not " + std::to_string(kReplayVersion);
    return std::nullopt;
  }
  const uint16_t flags = r.u16();
  if (flags > 1) {
    why = "unknown flags";
    return std::nullopt;
  }
  Replay replay;
  replay.trailer = flags & 1;
  replay.vehicle = r.u8();
  const size_t nameSize = r.u8();
  // The extra 4 are the frame count that follows the name.
  if (nameSize == 0 || nameSize > kMaxLevelName || !r.has(nameSize + 4)) {
    why = "bad level name";
    return std::nullopt;
  }
  replay.level.assign(reinterpret_cast<const char*>(bytes.data() + r.pos), nameSize);
  r.pos += nameSize;
  const uint32_t count = r.u32();
  // A time is 4 bytes and a pose 7 floats, 28 bytes: 4 + 28 = 32, and 60 with the trailer's pose.
  const size_t frameSize = replay.trailer ? 60 : 32;
  // The size must match exactly, so the frame loop needs no checks of its own: two frames without
  // a trailer leave 2 * 32 + 4 = 68 bytes.
  if (count == 0 || count > kMaxReplayFrames || bytes.size() - r.pos != size_t{count} * frameSize + 4) {
    why = "cut short or too long";
    return std::nullopt;
  }
  if (fnv1a(bytes.first(bytes.size() - 4)) != Reader(bytes.last(4)).u32()) {
    why = "check does not match";
    return std::nullopt;
  }
  replay.frames.resize(count);
  // Starting from 0 refuses a negative first time; equal times in a row pass.
  float last = 0;
  for (ReplayFrame& f : replay.frames) {
    f.time = r.f32();
    if (!std::isfinite(f.time) || f.time < last || f.time > 3600.0f) {
      why = "times out of order";
      return std::nullopt;
    }
    last = f.time;
    if (!r.pose(f.vehicle) || (replay.trailer && !r.pose(f.trailer))) {
      why = "bad pose";
      return std::nullopt;
    }
  }
  return replay;
}

std::string bestParkFile(const std::string& level) {
  std::string name = "best_";
  // "A/B" and "A_B" give the same file name, so readBestPark also compares the level stored
  // inside. The cast is needed because isalnum is undefined for negative char values.
  for (char c : level) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return name + ".bpr";
}
