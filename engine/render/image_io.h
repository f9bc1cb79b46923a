#pragma once
// Image files: PNG and JPEG in through SDL2_image, PNG out. Files from outside the game (number
// plates, downloads) are checked against the caps before anything is decoded.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "engine/render/image_structure.h"

namespace bp {

// Decodes PNG or JPEG bytes into `out`. Refuses (false, `error` set) other formats, files over
// kMaxFileBytes, files whose structure is not whole (image_structure.h) and images wider or taller
// than kMaxDimension, all checked before decoding.
bool decodeImage(std::string_view bytes, Image& out, std::string& error);
// Reads and decodes a file; the same caps.
bool readImageFile(const std::filesystem::path& file, Image& out, std::string& error);
// Writes `image` as a PNG.
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);
// Writes `image` as a JPEG of the given quality (1-100); its alpha is dropped.
bool writeJpeg(const Image& image, const std::filesystem::path& file, int quality, std::string& error);

// A w x h image of one colour (the magenta stand-in, plain textures).
Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace bp
