/*
 * Reads animation clips from JSON and plays them on a transform and those found below it by path.
 * Each clip has a state in states_ with its own time: play() picks one, update() advances and
 * wraps its time, and apply() finds the keys around that time and writes the blended values to the
 * targets. The reader refuses empty or unordered key lists, which the key search depends on.
 */
#include "engine/render/animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace bp {

namespace {

// Returns the key to blend from and sets f to the fraction of the way to the next one: times 0, 2,
// 4 with t = 3 give the second key and f = 0.5. Before the first key or after the last, f is 0,
// which holds the end value. Needs at least one key.
const AnimationKey* keysAround(const std::vector<AnimationKey>& keys, float t, float& f) {
  if (t <= keys.front().time) {
    f = 0;
    return &keys.front();
  }
  for (size_t i = 0; i + 1 < keys.size(); ++i)
    if (t <= keys[i + 1].time) {
      const float span = keys[i + 1].time - keys[i].time;
      f = span > 0 ? (t - keys[i].time) / span : 1.0f;
      return &keys[i];
    }
  f = 0;
  return &keys.back();
}

}  // namespace

void FieldCodec<AnimationClip>::read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail(std::string("expected a clip object, got ") + jsonTypeName(j));
  for (auto& [k, v] : j.items()) {
    if (k == "name") FieldCodec<std::string>::read(v, out.name, ctx);
    else if (k == "length") FieldCodec<float>::read(v, out.length, ctx);
    else if (k == "wrap") FieldCodec<WrapMode>::read(v, out.wrap, ctx);
    else if (k != "tracks") ctx.fail("unknown clip key '" + k + "' (name, length, wrap, tracks)");
  }
  if (out.name.empty()) ctx.fail("a clip needs a name");
  // Tracks wait until the other keys are read, so their messages can name the clip wherever its
  // name stands in the object.
  const auto& tracks = j.value("tracks", nlohmann::json::array());
  if (!tracks.is_array()) ctx.fail("clip '" + out.name + "': tracks must be a list");
  float last = 0;
  for (auto& tj : tracks) {
    AnimationTrack t;
    if (!tj.is_object()) ctx.fail("clip '" + out.name + "': a track must be an object");
    if (tj.contains("path")) FieldCodec<std::string>::read(tj["path"], t.path, ctx);
    std::string prop = "position";
    if (tj.contains("property")) FieldCodec<std::string>::read(tj["property"], prop, ctx);
    if (prop == "position") t.property = AnimatedProperty::Position;
    else if (prop == "rotation") t.property = AnimatedProperty::Rotation;
    else if (prop == "scale") t.property = AnimatedProperty::Scale;
    else ctx.fail("clip '" + out.name + "': property must be position, rotation or scale, got '" + prop + "'");
    const auto& keys = tj.value("keys", nlohmann::json::array());
    if (!keys.is_array() || keys.empty()) ctx.fail("clip '" + out.name + "': a track needs keys");
    for (auto& kj : keys) {
      AnimationKey key;
      if (!kj.is_object() || !kj.contains("time") || !kj.contains("value"))
        ctx.fail("clip '" + out.name + "': a key is {\"time\": t, \"value\": [x, y, z]}");
      FieldCodec<float>::read(kj["time"], key.time, ctx);
      FieldCodec<Vec3>::read(kj["value"], key.value, ctx);
      if (!t.keys.empty() && key.time < t.keys.back().time)
        ctx.fail("clip '" + out.name + "': keys must be in time order");
      t.keys.push_back(key);
    }
    last = std::max(last, t.keys.back().time);
    out.tracks.push_back(std::move(t));
  }
  // Without a length the clip ends at its latest key: tracks ending at 1.5 and 2 give 2.
  if (out.length <= 0) out.length = last;
}

const std::string& Animation::clipName() const {
  static const std::string none;
  if (!clip.empty()) return clip;
  return clips.empty() ? none : clips.front().name;
}

void Animation::buildStates() {
  // Each state holds the address of its clip, so clips must not be rearranged while the states are
  // in use. A rebuild, made when the counts differ, starts every state afresh.
  if (states_.size() == clips.size()) return;
  states_.clear();
  for (auto& c : clips) states_.push_back(AnimationState{&c});
}

AnimationState* Animation::state(const std::string& name) {
  buildStates();
  for (auto& s : states_)
    if (s.clip->name == name) return &s;
  return nullptr;
}

bool Animation::play() { return play(clipName()); }

// An unknown name leaves the current clip playing. A known one stops the others and goes on from
// its stored time, which is not rewound here.
bool Animation::play(const std::string& name) {
  AnimationState* s = state(name);
  if (!s) {
    debugLog("Animation: no clip named '" + name + "' on " + gameObject().name());
    return false;
  }
  for (auto& o : states_) o.playing = &o == s;
  s->playing = true;
  return true;
}

void Animation::stop() {
  for (auto& s : states_) {
    s.playing = false;
    s.time = 0;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

bool Animation::isPlaying(const std::string& name) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const AnimationState& s) { return s.playing && s.clip->name == name; });
}

void Animation::sample(const std::string& name) {
  if (AnimationState* s = state(name)) apply(*s);
}

void Animation::awake() { buildStates(); }

void Animation::start() {
  if (playAutomatically) play();
}

void Animation::update() {
  const float dt = time().deltaTime();
  for (auto& s : states_) {
    if (!s.playing) continue;
    const float len = s.clip->length;
    s.time += dt * s.speed;
    switch (s.clip->wrap) {
      case WrapMode::Once:
        if (s.time >= len || s.time <= 0) {
          // The end pose is applied before rewinding, so the object rests there while the next
          // play() begins at 0.
          s.time = s.time >= len ? len : 0.0f;
          apply(s);
          s.playing = false;
          s.time = 0;
          continue;
        }
        break;
      case WrapMode::Loop:
        // floor() also wraps backward play: with length 2, time 5 becomes 1 and -0.5 becomes 1.5.
        s.time = len > 0 ? s.time - len * std::floor(s.time / len) : 0.0f;
        break;
      case WrapMode::PingPong: {
        if (len <= 0) break;
        const float period = 2 * len;
        // With length 2 the period is 4, so time 3 folds back to 1. The folded time goes into a
        // temporary state, because s.time must keep running to tell the way back from the way out.
        float p = s.time - period * std::floor(s.time / period);
        if (p > len) {
          p = period - p;
        }
        apply(AnimationState{s.clip, p, s.speed, true});
        continue;
      }
      case WrapMode::ClampForever:
        // The clip still counts as playing at its end, so its last pose is applied again every
        // frame.
        s.time = std::clamp(s.time, 0.0f, len);
        break;
    }
    apply(s);
  }
}

void Animation::apply(const AnimationState& s) {
  for (const AnimationTrack& t : s.clip->tracks) {
    Transform* target = t.path.empty() ? &transform() : transform().find(t.path);
    if (!target) continue;
    float f = 0;
    const AnimationKey* k = keysAround(t.keys, s.time, f);
    const AnimationKey* next = (f > 0 && k + 1 <= &t.keys.back()) ? k + 1 : k;
    switch (t.property) {
      case AnimatedProperty::Position:
        target->setLocalPosition(glm::mix(k->value, next->value, f));
        break;
      case AnimatedProperty::Scale:
        target->setLocalScale(glm::mix(k->value, next->value, f));
        break;
      case AnimatedProperty::Rotation:
        // Blending as quaternions takes the shorter arc, so a turn of more than half a circle
        // needs a key in between.
        target->setLocalRotation(glm::slerp(eulerToQuat(k->value), eulerToQuat(next->value), f));
        break;
    }
  }
}

void Animation::describe(TypeBuilder& t) {
  t.field("clip", &Animation::clip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("clips", &Animation::clips)
      .op("Play", &Animation::playDefault);
}

}  // namespace bp
