#pragma once
// An image from a local file, by its "file://" address, read and decoded on the background
// worker so that a frame never waits for the disk or the decoder. The same caps as every texture
// (image_io.h: file size, width and height, PNG or JPEG only); a request can also be held to a
// folder, refusing a path that leaves it through a symbolic link. The result is a texture ready
// to draw (its GPU copy is made when it is first drawn).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/background_jobs.h"
#include "engine/render/texture.h"

namespace bp {

struct ImageResult {
  std::shared_ptr<Texture> texture;  // set when the image loaded
  std::string error;                 // why not, otherwise
  bool ok() const { return texture != nullptr; }
};

using ImageRequest = Pending<ImageResult>;

// "file:///a/b.png" -> "/a/b.png"; nullopt for any other address (no network, no relative path).
std::optional<std::filesystem::path> localFileOf(std::string_view address);

// Reads and decodes on the calling thread; what the background request runs. `maxSide` > 0
// shrinks a bigger picture (by a whole factor, averaging) until neither side is over it, so the
// main thread never uploads more than the picture will show.
ImageResult loadLocalImage(std::string_view address, const std::filesystem::path& folder = {}, int maxSide = 0);

// Starts reading `address` on the worker; `folder`, when given, must hold the file.
std::shared_ptr<ImageRequest> requestImage(BackgroundJobs& jobs, std::string address,
                                           std::filesystem::path folder = {}, int maxSide = 0);

// `image` shrunk by the whole factor that brings both sides to at most maxSide (averaging each
// factor x factor block); the image itself when it already fits.
Image shrinkToFit(const Image& image, int maxSide);

}  // namespace bp
