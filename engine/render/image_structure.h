#pragma once
// Walks an image file's container before any decoder sees it. The decoders trust the file to
// hold what its headers promise; a chunk cut short can make one read past the end for ever. So
// a PNG must be whole chunks with good CRCs from IHDR to IEND, and a JPEG whole segments from SOI
// to its end marker, with a frame header and a bounded number of scans. Only a file that passes
// is decoded.

#include <cstddef>
#include <string>
#include <string_view>

namespace bp {

enum class ImageFormat { Png, Jpeg };

struct ImageStructure {
  ImageFormat format = ImageFormat::Png;
  int width = 0;
  int height = 0;
};

namespace image_limits {
inline constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
inline constexpr int kMaxDimension = 4096;
// More chunks or scans than any image the game makes or a phone camera writes.
inline constexpr int kMaxPngChunks = 4096;
inline constexpr int kMaxJpegScans = 64;
}  // namespace image_limits

// True when `bytes` is a structurally whole PNG or JPEG no wider or taller than kMaxDimension;
// `out` then holds its format and size. Otherwise false with `error` saying what is wrong; a size
// over the caps is reported as soon as the header is read.
bool checkImageStructure(std::string_view bytes, ImageStructure& out, std::string& error);

}  // namespace bp
