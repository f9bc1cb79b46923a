#pragma once
// A sound clip ("sounds/crash.wav"): 16-bit PCM samples, mono or stereo. WAV files are read with
// caps on size and checked chunk by chunk (PCM 8/16-bit and 32-bit float are accepted). A clip
// that cannot be read logs a line and loads as a short silence, so a scene never fails for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bp {

class Assets;

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
  bool fallback = false;          // the silence that stands in for an unreadable file
  uint64_t id = 0;                // unique per loaded clip (backends key their buffers on it)

  double length() const {
    return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
  }
};

inline constexpr size_t kMaxWavBytes = 64 * 1024 * 1024;

// Parses a WAV file's bytes; nullopt with `error` set when it is not one we can play.
std::optional<AudioClip> decodeWav(std::string_view bytes, std::string& error);
// 16-bit PCM WAV bytes of a clip.
std::string encodeWav(const AudioClip& clip);

// Registers the clip loader with the assets.
void registerClipLoader(Assets& assets);
uint64_t nextClipId();

}  // namespace bp
