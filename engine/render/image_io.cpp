/*
 * Turns PNG and JPEG bytes into RGBA images and saves images back through SDL2_image. Decoding
 * runs its checks first, then the decoder for the format found, then a conversion to one pixel
 * layout and a copy into the caller's image. The target image is written only after all of that
 * has succeeded, so a failure leaves it as it was. Both writers go through writeImage, which
 * differs only in the save function it is handed.
 */
#include "engine/render/image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/core/whole_file.h"

namespace bp {

namespace {

// call_once lets several threads arrive together: one initialises and the others wait for it.
void initImageLib() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

bool decodeImage(std::string_view bytes, Image& out, std::string& error) {
  if (bytes.size() > image_limits::kMaxFileBytes) {
    error = "file of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
            std::to_string(image_limits::kMaxFileBytes);
    return false;
  }
  ImageStructure shape;
  if (!checkImageStructure(bytes, shape, error)) return false;
  const int w = shape.width, h = shape.height;
  initImageLib();
  // The stream reads the caller's bytes in place. The size limit above, 16 MiB, keeps the cast to
  // int in range.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The decoder the structure check vouched for. Not IMG_Load(Typed)_RW: those sniff the bytes
  // first and hand a JPEG holding the text "<svg" to the SVG parser.
  SDL_Surface* s = nullptr;
  if (rw) {
    s = shape.format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The format-specific loaders leave the stream open, so it is closed here whether or not they
    // succeeded.
    SDL_RWclose(rw);
  }
  if (!s) {
    error = std::string("cannot decode: ") + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) {
    error = std::string("cannot convert: ") + SDL_GetError();
    return false;
  }
  // The copy below trusts w and h from the header; a smaller surface would be read past its end.
  if (rgba->w != w || rgba->h != h) {
    SDL_FreeSurface(rgba);
    error = "decoded size differs from the header";
    return false;
  }
  out.width = w;
  out.height = h;
  // At the largest size, 4096 x 4096, this comes to 67,108,864 bytes.
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than w * 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * w * 4], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  ++out.version;
  return true;
}

bool readImageFile(const std::filesystem::path& file, Image& out, std::string& error) {
  auto bytes = readWholeFile(file, image_limits::kMaxFileBytes, &error);
  if (!bytes) return false;
  if (!decodeImage(*bytes, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

namespace {

// `save` returns 0 on success. The pixels must fill width * height * 4 bytes, since empty() looks
// only at the sides.
bool writeImage(const Image& image, const std::filesystem::path& file, std::string& error,
                int (*save)(SDL_Surface*, const char*, int), int quality) {
  if (image.empty()) {
    error = "empty image";
    return false;
  }
  initImageLib();
  // The surface borrows the image's pixels, and freeing it leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  const int rc = save(s, file.string().c_str(), quality);
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace

bool writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
  // IMG_SavePNG takes no quality, so the lambda drops that argument to fit the shared signature.
  return writeImage(image, file, error, [](SDL_Surface* s, const char* f, int) { return IMG_SavePNG(s, f); }, 0);
}

bool writeJpeg(const Image& image, const std::filesystem::path& file, int quality, std::string& error) {
  return writeImage(image, file, error, IMG_SaveJPG, quality);
}

// Neither side may be negative, as the cast to size_t would make it huge. A 2 x 1 image has 8
// bytes, filled at i = 0 and 4.
Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r;
    img.rgba[i + 1] = g;
    img.rgba[i + 2] = b;
    img.rgba[i + 3] = a;
  }
  return img;
}

}  // namespace bp
