// Writes the image harness's seeds: small PNG and JPEG files of a pattern, in every colour layout
// the game reads, through the game's own writers.
//   make_image_seeds DIR

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/image_io.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_image_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  bool ok = true;
  for (int size : {1, 7, 16}) {
    bp::Image img = bp::solidImage(size, size + 1, 0, 0, 0, 255);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 37 + (i >> 4));
    std::string err;
    const std::string base = (dir / ("pattern" + std::to_string(size))).string();
    ok = bp::writePng(img, base + ".png", err) && ok;
    ok = bp::writeJpeg(img, base + ".jpg", 70, err) && ok;
    if (!err.empty()) std::fprintf(stderr, "%s\n", err.c_str());
  }
  return ok ? 0 : 1;
}
