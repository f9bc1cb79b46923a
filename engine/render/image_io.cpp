/*
 * Turns PNG and JPEG bytes into RGBA pixels through SDL2_image, and pixels back into a PNG file.
 * Bytes pass a file size cap, a header parse, a cap on width and height and, for JPEG, a search
 * for the end marker; only then does the decoder run, and its result must agree with the header.
 * Reading a file adds an earlier size check and puts the path in front of the error. Failures
 * return false with the reason in `error`.
 */
#include "engine/render/image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace bp {

namespace {

// Read byte by byte, so neither alignment nor the host's byte order matters: 0x01 0x02 gives 258.
// The caller checks that the bytes exist.
uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const unsigned char* p) { return (be16(p) << 16) | be16(p + 2); }

// Width and height from a PNG's IHDR or a JPEG's first SOF marker, without decoding.
bool headerSize(std::string_view b, int& w, int& h, std::string& error) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  // The signature takes 8 bytes, then the chunk's length and type 4 each, so the IHDR data starts
  // at 16 with width and height first; hence the 24.
  if (b.size() >= 24 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0) {
    // Capped so that a value beyond int cannot turn negative in the cast; 2^30 is still far over
    // kMaxDimension.
    w = static_cast<int>(std::min<uint32_t>(be32(p + 16), 1u << 30));
    h = static_cast<int>(std::min<uint32_t>(be32(p + 20), 1u << 30));
    return true;
  }
  if (b.size() >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
    size_t i = 2;
    while (i + 4 <= b.size()) {
      if (p[i] != 0xFF) break;
      const unsigned char marker = p[i + 1];
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      const uint32_t len = be16(p + i + 2);
      const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      // A frame header holds marker (2 bytes), length (2), precision (1), height (2) and width
      // (2), which puts height at 5, width at 7 and needs 9 bytes.
      if (sof && i + 9 <= b.size()) {
        h = static_cast<int>(be16(p + i + 5));
        w = static_cast<int>(be16(p + i + 7));
        return true;
      }
      // The length counts its own two bytes but not the marker: at i = 2 a length of 16 leads to
      // the next marker at 20.
      if (len < 2) break;
      i += 2 + len;
    }
    error = "a JPEG file without a readable frame header";
    return false;
  }
  error = "not a PNG or JPEG file";
  return false;
}

// A JPEG whose data stops short is decoded by libjpeg with a warning only (the rest of the
// picture grey), so a truncated file must be caught here: after the first scan header (SOS) there
// must be an end-of-image marker. Inside scan data 0xFF is always followed by 0x00 or a restart
// marker, so the first 0xFF 0xD9 after the SOS is the real end.
bool jpegComplete(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  size_t i = 2;
  while (i + 4 <= b.size() && p[i] == 0xFF) {
    const unsigned char marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const uint32_t len = be16(p + i + 2);
    if (len < 2) return false;
    // Segments are stepped over by length, so an end marker inside one, as in an embedded
    // thumbnail, is not taken for the picture's own.
    i += 2 + len;
    if (marker == 0xDA) {
      for (; i + 1 < b.size(); ++i)
        if (p[i] == 0xFF && p[i + 1] == 0xD9) return true;
      return false;
    }
  }
  return false;
}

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
  int w = 0, h = 0;
  if (!headerSize(bytes, w, h, error)) return false;
  if (w <= 0 || h <= 0 || w > image_limits::kMaxDimension || h > image_limits::kMaxDimension) {
    error = "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is over the limit of " +
            std::to_string(image_limits::kMaxDimension) + " x " + std::to_string(image_limits::kMaxDimension);
    return false;
  }
  if (static_cast<unsigned char>(bytes[0]) == 0xFF && !jpegComplete(bytes)) {
    error = "a truncated JPEG file (no end of image)";
    return false;
  }
  initImageLib();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands rw over, so IMG_Load_RW closes it on success and failure alike. rw only points
  // into `bytes`.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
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
  if (rgba->w != w || rgba->h != h) {
    SDL_FreeSurface(rgba);
    error = "decoded size differs from the header";
    return false;
  }
  // `out` is untouched until here, so a failed decode leaves the caller's earlier picture and
  // version as they were.
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  // Row by row, since the surface's pitch may exceed w * 4 bytes while out.rgba is packed.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * w * 4], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  ++out.version;
  return true;
}

bool readImageFile(const std::filesystem::path& file, Image& out, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read " + file.string();
    return false;
  }
  if (size > image_limits::kMaxFileBytes) {
    error = file.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
            std::to_string(image_limits::kMaxFileBytes);
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail flag of ss, not of in, so it passes here and decodeImage refuses
  // it.
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  if (!decodeImage(ss.str(), out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
  if (image.empty()) {
    error = "empty image";
    return false;
  }
  initImageLib();
  // The surface borrows image.rgba without copying, and freeing it leaves the pixels alone. The
  // const_cast only suits SDL's parameter type, as saving just reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  const int rc = IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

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
