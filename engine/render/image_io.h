#pragma once
// Image files: PNG and JPEG in through SDL2_image, PNG out. Files from outside the game (number
// plates, downloads) are checked against the caps before anything is decoded.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace bp {

namespace image_limits {
inline constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
inline constexpr int kMaxDimension = 4096;
}  // namespace image_limits

// Decodes PNG or JPEG bytes into `out`. Refuses (false, `error` set) other formats, files over
// kMaxFileBytes and images wider or taller than kMaxDimension, reading the size from the header
// before decoding.
bool decodeImage(std::string_view bytes, Image& out, std::string& error);
// Reads and decodes a file; the same caps.
bool readImageFile(const std::filesystem::path& file, Image& out, std::string& error);
// Writes `image` as a PNG.
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);

// A w x h image of one colour (the magenta stand-in, plain textures).
Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace bp
