#pragma once
// PNG encoding for the asset generators: 8-bit RGBA, no interlace, zlib at its best level. The
// output depends only on the pixels and zlib's version, so a generator run twice writes the same
// bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace art {

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace art
