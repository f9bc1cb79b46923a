/*
 * Checks that PNG or JPEG bytes form a whole file and takes the size from the header, without
 * decoding pixels. The signature picks one of two walkers, which step from chunk to chunk or
 * marker to marker by the stored lengths, checking each length against the bytes left before using
 * it. Both test the size against the caps as soon as they have it and stop at the format's end
 * marker, so later bytes are not looked at. A refusal returns false with the reason.
 */
#include "engine/render/image_structure.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace bp {

namespace {

uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const unsigned char* p) { return (be16(p) << 16) | be16(p + 2); }

uint32_t crc32(const unsigned char* p, size_t n) {
  // One entry per byte value, built on the first call; the initialisation of a function's static
  // is thread-safe.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // 0xEDB88320 is the CRC-32 polynomial with its bits reversed, which suits shifting right,
      // lowest bit first.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Returns false so that a check can set its reason and leave in one statement.
bool fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

bool sizeWithinCaps(const ImageStructure& shape, std::string& error) {
  const int cap = image_limits::kMaxDimension;
  if (shape.width > 0 && shape.height > 0 && shape.width <= cap && shape.height <= cap) return true;
  return fail(error, "image of " + std::to_string(shape.width) + " x " + std::to_string(shape.height) +
                         " pixels is over the limit of " + std::to_string(cap) + " x " + std::to_string(cap));
}

bool checkPng(const unsigned char* p, size_t size, ImageStructure& out, std::string& error) {
  // The size comes first, so an oversized image is named even when the rest is missing.
  if (size >= 24 && std::memcmp(p + 12, "IHDR", 4) == 0) {
    out.width = static_cast<int>(std::min<uint32_t>(be32(p + 16), 1u << 30));
    out.height = static_cast<int>(std::min<uint32_t>(be32(p + 20), 1u << 30));
    if (!sizeWithinCaps(out, error)) return false;
  }
  size_t at = 8;
  int chunks = 0;
  bool sawData = false;
  while (true) {
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. `at` never
    // passes `size`, so the subtraction cannot wrap.
    if (size - at < 12) return fail(error, "a PNG file cut short (chunk " + std::to_string(chunks) + ")");
    const uint32_t length = be32(p + at);
    if (length > 0x7FFFFFFFu || length > size - at - 12)
      return fail(error, "a PNG file cut short (chunk " + std::to_string(chunks) + " runs past the end)");
    const unsigned char* type = p + at + 4;
    for (int i = 0; i < 4; ++i) {
      const unsigned char c = type[i];
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return fail(error, "a PNG file with a bad chunk type");
    }
    // The checksum covers type and data but not the length field, hence length + 4 bytes from
    // `type`. It relies on the length check above, or it would read past the end.
    if (crc32(type, length + 4) != be32(type + 4 + length)) return fail(error, "a PNG file with a bad chunk checksum");
    const bool first = chunks == 0;
    // Catches both a first chunk that is not IHDR and a later one that is.
    if (first != (std::memcmp(type, "IHDR", 4) == 0)) return fail(error, "a PNG file whose first chunk is not IHDR");
    if (first && length != 13) return fail(error, "a PNG file with a bad IHDR");
    sawData = sawData || std::memcmp(type, "IDAT", 4) == 0;
    at += 12 + length;
    if (++chunks > image_limits::kMaxPngChunks) return fail(error, "a PNG file of too many chunks");
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  if (!sawData) return fail(error, "a PNG file without image data");
  if (!sizeWithinCaps(out, error)) return false;
  out.format = ImageFormat::Png;
  return true;
}

bool checkJpeg(const unsigned char* p, size_t size, ImageStructure& out, std::string& error) {
  size_t i = 2;
  bool frame = false, ended = false;
  int scans = 0;
  while (i + 2 <= size) {
    if (p[i] != 0xFF) {
      ++i;  // entropy-coded data after a scan header
      continue;
    }
    const unsigned char marker = p[i + 1];
    // Fill bytes, stuffed zeros and restart markers stand alone inside scan data.
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    if (marker == 0xD9) {  // end of image
      ended = true;
      break;
    }
    if (marker == 0xD8) return fail(error, "a JPEG file with a second start marker");
    if (size - i < 4) return fail(error, "a truncated JPEG file (a marker cut short)");
    const uint32_t len = be16(p + i + 2);
    // len counts its own two bytes but not the marker, so the segment ends at i + 2 + len: at i =
    // 2 a len of 16 needs 20 bytes in all.
    if (len < 2 || len > size - i - 2) return fail(error, "a truncated JPEG file (a segment runs past the end)");
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (frame) return fail(error, "a JPEG file with two frame headers");
      // With len at least 8, the height and width at i + 5 to i + 8 lie inside the segment just
      // checked.
      if (len < 8) return fail(error, "a JPEG file with a bad frame header");
      out.height = static_cast<int>(be16(p + i + 5));
      out.width = static_cast<int>(be16(p + i + 7));
      if (!sizeWithinCaps(out, error)) return false;
      frame = true;
    }
    if (marker == 0xDA) {
      if (!frame) return fail(error, "a JPEG file with a scan before its frame header");
      // A progressive file has several scans, and each costs the decoder another pass, so their
      // number is bounded.
      if (++scans > image_limits::kMaxJpegScans) return fail(error, "a JPEG file of too many scans");
    }
    i += 2 + len;
  }
  if (!frame) return fail(error, "a JPEG file without a readable frame header");
  if (scans == 0) return fail(error, "a JPEG file without image data");
  // libjpeg decodes a file that stops short with a warning only, the rest of the picture grey.
  if (!ended) return fail(error, "a truncated JPEG file (no end of image)");
  out.format = ImageFormat::Jpeg;
  return true;
}

}  // namespace

// On a refusal `out` may already hold a width and height, so use it only after true.
bool checkImageStructure(std::string_view bytes, ImageStructure& out, std::string& error) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return checkPng(p, bytes.size(), out, error);
  if (bytes.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return checkJpeg(p, bytes.size(), out, error);
  return fail(error, "not a PNG or JPEG file");
}

}  // namespace bp
