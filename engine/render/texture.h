#pragma once
// A texture asset ("textures/plate.png"): the decoded image; the renderer keeps the GPU copy.
// Loaded through Assets (PNG and JPEG via SDL2_image, with caps on file size and dimensions); a
// missing or unreadable file gives a magenta stand-in and a log line.

#include <memory>
#include <string>

#include "engine/render/image.h"

namespace bp {

class Assets;

struct Texture {
  std::string name;
  std::shared_ptr<Image> image;
  bool fallback = false;  // the magenta stand-in for a file that could not be read
  // Texture sampling: repeat (tiling ground) or clamp; linear or nearest.
  bool repeat = true;
  bool linear = true;

  static std::shared_ptr<Texture> magenta(const std::string& name);
};

void registerTextureAssets(Assets& assets);

}  // namespace bp
