#pragma once
// Keyframed transform animation, clip by clip, as doors and barriers need. A clip moves the
// position, rotation (Euler degrees, interpolated the short way) or scale of its object or of
// descendants named by path. Playback runs on game time in update(): each playing state advances
// by deltaTime x speed (speed may be negative, playing backwards).
//
// Wrap modes: Once stops at either end, leaving the pose of that end and rewinding its time to 0
// (so a finished clip reads normalised time 0); Loop wraps round; PingPong bounces; ClampForever
// holds the end pose and keeps playing.
//
//   "Animation": {"clip": "Open", "clips": [{"name": "Open", "length": 1, "tracks": [
//      {"path": "Leaf", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]},
//                                                       {"time": 1, "value": [0, 90, 0]}]}]}]}

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace bp {

class TypeBuilder;

enum class WrapMode { Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
  static constexpr std::array<std::string_view, 4> names{"Once", "Loop", "PingPong", "ClampForever"};
};

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
  float time = 0;
  Vec3 value{0, 0, 0};
};

struct AnimationTrack {
  std::string path;  // "" = the animated object itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<AnimationKey> keys;  // sorted by time
};

struct AnimationClip {
  std::string name;
  float length = 0;  // 0: the time of the last key
  WrapMode wrap = WrapMode::Once;
  std::vector<AnimationTrack> tracks;
};

template <>
struct FieldCodec<AnimationClip> {
  static void read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx);
};

// One clip's playback.
struct AnimationState {
  const AnimationClip* clip = nullptr;
  float time = 0;   // seconds
  float speed = 1;  // negative plays backwards
  bool playing = false;

  const std::string& name() const { return clip->name; }
  float length() const { return clip->length; }
  float normalizedTime() const { return clip->length > 0 ? time / clip->length : 0.0f; }
  void setNormalizedTime(float t) { time = t * clip->length; }
};

class Animation : public Component {
  BP_COMPONENT(Animation)
 public:
  std::string clip;  // the default clip ("" = the first)
  bool playAutomatically = false;
  std::vector<AnimationClip> clips;

  // The default clip's name ("" when there are no clips).
  const std::string& clipName() const;
  AnimationState* state(const std::string& name);
  AnimationState* operator[](const std::string& name) { return state(name); }

  // Plays the default clip / the named one (stopping the others). False if there is no such clip.
  bool play();
  bool play(const std::string& name);
  void playDefault() { play(); }  // for scene bindings
  void stop();
  bool isPlaying() const;
  bool isPlaying(const std::string& name) const;
  // Poses the objects as the named clip is at its current time, without advancing it.
  void sample(const std::string& name);

  void awake() override;
  void start() override;
  void update() override;
  static void describe(TypeBuilder& t);

 private:
  void buildStates();
  void apply(const AnimationState& s);

  std::vector<AnimationState> states_;
};

}  // namespace bp
