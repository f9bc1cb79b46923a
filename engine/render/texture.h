#pragma once
// A texture asset ("textures/plate.png"): the decoded image; the renderer keeps the GPU copy.
// Loaded through Assets (PNG and JPEG via SDL2_image, with caps on file size and dimensions); a
// missing or unreadable file gives a magenta stand-in and a log line.

#include <memory>
#include <string>

#include "engine/render/image.h"

namespace bp {

struct Texture {
  std::string name;
  std::shared_ptr<Image> image;
  bool fallback = false;  // the magenta stand-in for a file that could not be read
};

}  // namespace bp
