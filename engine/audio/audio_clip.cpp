/*
 * Reads WAV bytes into 16-bit clips, writes clips back as WAV, and gives the assets a loader built
 * on the reader. decodeWav first walks the chunks, noting the format and where the samples lie,
 * and converts afterwards, so the two chunks may come in either order. The loader turns a failure
 * into a short silent clip. Clips made either way take a fresh id from nextClipId.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace bp {

namespace {
// Little-endian, first byte lowest: 44 AC 00 00 gives 0xAC44, which is 44100. The cast to uint8_t
// keeps a byte above 0x7f from sign-extending over the others. The caller makes sure that four
// bytes exist at this offset.
uint32_t u32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}
uint16_t u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

// Starts at 1, leaving 0 for a voice that has played no clip yet; the atomic keeps ids distinct
// when clips load on several threads.
uint64_t nextClipId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

std::optional<AudioClip> decodeWav(std::string_view b, std::string& error) {
  if (b.size() > kMaxWavBytes) {
    error = "file too large";
    return std::nullopt;
  }
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "not a WAV file";
    return std::nullopt;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::string_view data;
  bool haveFmt = false, haveData = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint64_t size = u32(b, at + 4);
    const size_t body = at + 8;
    // Compared with what is left rather than added to body, so a huge size cannot wrap; body is at
    // most b.size() here.
    if (size > b.size() - body) {
      // A truncated data chunk is common (a writer that was cut off): take what is there.
      if (id != "data") {
        error = "chunk '" + std::string(id) + "' runs past the end of the file";
        return std::nullopt;
      }
    }
    const size_t len = static_cast<size_t>(std::min<uint64_t>(size, b.size() - body));
    if (id == "fmt ") {
      if (len < 16) {
        error = "fmt chunk too short";
        return std::nullopt;
      }
      format = u16(b, body);
      channels = u16(b, body + 2);
      rate = static_cast<int>(u32(b, body + 4));
      bits = u16(b, body + 14);
      if (format == 0xFFFE && len >= 26) format = u16(b, body + 24);  // extensible: sub-format
      haveFmt = true;
    } else if (id == "data") {
      data = b.substr(body, len);
      haveData = true;
    }
    // Chunks are padded to an even length: 5 bytes of body move on by 6. A missing last pad byte
    // puts at one past the end, which ends the loop.
    at = body + len + (len & 1);
  }
  if (!haveFmt || !haveData) {
    error = haveFmt ? "no data chunk" : "no fmt chunk";
    return std::nullopt;
  }
  // A rate above the int range has turned negative by now and fails the lower bound.
  if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
    error = "unsupported channels or sample rate (" + std::to_string(channels) + ", " + std::to_string(rate) + ")";
    return std::nullopt;
  }
  AudioClip clip;
  clip.channels = channels;
  clip.sampleRate = rate;
  if (format == 1 && bits == 16) {
    clip.samples.resize(data.size() / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(u16(data, i * 2));
  } else if (format == 1 && bits == 8) {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0, 255 becomes 32512.
    clip.samples.resize(data.size());
    for (size_t i = 0; i < data.size(); ++i)
      clip.samples[i] = static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(data[i])) - 128) * 256);
  } else if (format == 3 && bits == 32) {
    clip.samples.resize(data.size() / 4);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
      const uint32_t raw = u32(data, i * 4);
      float f;
      std::memcpy(&f, &raw, 4);
      // NaN would pass both comparisons below unchanged, and converting it to an integer is
      // undefined.
      if (!(f == f)) f = 0;
      f = f < -1 ? -1 : f > 1 ? 1 : f;
      clip.samples[i] = static_cast<int16_t>(f * 32767.0f);
    }
  } else {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return std::nullopt;
  }
  // Drops an unfinished last frame: 7 stereo samples become 6.
  clip.samples.resize(clip.samples.size() / channels * channels);
  clip.id = nextClipId();
  return clip;
}

std::string encodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // 36 counts what follows this field before the samples: 4 for WAVE, 24 for the fmt chunk, 8 for
  // the data header.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<uint16_t>(clip.channels));
  put32(s, static_cast<uint32_t>(clip.sampleRate));
  put32(s, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
  put16(s, static_cast<uint16_t>(clip.channels * 2));
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (int16_t v : clip.samples) put16(s, static_cast<uint16_t>(v));
  return s;
}

void registerClipLoader(Assets& assets) {
  assets.setLoader<AudioClip>([](const std::string& name, Assets& a, std::string&) {
    std::string err;
    std::optional<AudioClip> clip;
    if (auto bytes = a.readText(name, kMaxWavBytes, &err)) clip = decodeWav(*bytes, err);
    if (!clip) {
      a.log().write("audio: cannot load clip '" + name + "': " + (err.empty() ? "not found" : err) +
                    "; playing silence instead");
      clip = AudioClip{};
      // A tenth of a second at the default 44100 Hz mono.
      clip->samples.assign(4410, 0);
      clip->fallback = true;
      clip->id = nextClipId();
    }
    clip->name = name;
    return std::make_shared<AudioClip>(std::move(*clip));
  });
}

}  // namespace bp
