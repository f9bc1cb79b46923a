/*
 * Turns strings into RGBA pictures with SDL_ttf and keeps the results for reuse. render()
 * normalises its arguments and looks for a stored picture; on a miss it asks font() for an open
 * font, which finds the file through pathFor(). Failed font lookups are stored as null entries,
 * while a failed picture is not stored and is tried again on the next call.
 */
#include "engine/ui/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/mapped_file.h"

namespace bp {

struct FontCache::OpenFont {
  TTF_Font* font = nullptr;
  ~OpenFont() {
    if (font) TTF_CloseFont(font);
  }
};

namespace {
// Letting no dots or slashes through keeps a name such as "../x" from leading out of the font
// folders. The unsigned char matters because isalnum is undefined for negative values.
bool plainName(const std::string& n) {
  return !n.empty() && n.size() <= 64 && std::all_of(n.begin(), n.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
  });
}
}  // namespace

FontCache::FontCache(Assets& assets, Log& log) : assets_(assets), log_(log) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log_.write(std::string("ui: cannot start the font renderer: ") + TTF_GetError());
}

// Fonts have to be closed before TTF_Quit; left to the members' own destruction, they would be
// closed after it.
FontCache::~FontCache() {
  images_.clear();
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

std::string FontCache::pathFor(const std::string& name) const {
  if (!plainName(name)) return "";
  if (auto p = assets_.resolve("fonts/" + name + ".ttf")) return p->string();
  const std::filesystem::path sys = std::filesystem::path(kSystemFontDir) / (name + ".ttf");
  std::error_code ec;
  if (std::filesystem::is_regular_file(sys, ec)) return sys.string();
  return "";
}

// For a missing "Foo" at size 20, a null is stored under (Foo, 20) and the call repeats with the
// default font at 20. The default itself returns nullptr, which ends the recursion.
FontCache::OpenFont* FontCache::font(const std::string& name, int size) {
  const auto key = std::make_pair(name, size);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    auto f = std::make_unique<OpenFont>();
    const std::string path = pathFor(name);
    if (!path.empty()) {
      // Opened from the file's bytes: each size would otherwise read the file again, a few bytes
      // a call.
      auto& file = files_[path];
      std::string error;
      if (!file) file = MappedFile::open(path, error);
      // SDL takes the length as an int, hence the limit. The 1 hands the stream to SDL_ttf to
      // close; the mapped bytes stay with files_.
      if (file && file->size() <= INT_MAX)
        f->font = TTF_OpenFontRW(SDL_RWFromConstMem(file->data(), static_cast<int>(file->size())), 1, size);
    }
    if (!f->font) {
      f.reset();
      if (warned_.insert(name).second)
        log_.write(name != kDefaultFont ? "ui: font '" + name + "' not found; using " + kDefaultFont
                                        : std::string("ui: no font could be opened; text is not drawn"));
    }
    it = fonts_.emplace(key, std::move(f)).first;
  }
  if (it->second) return it->second.get();
  return name == kDefaultFont ? nullptr : font(kDefaultFont, size);
}

std::shared_ptr<const Image> FontCache::render(const std::string& fontName, int size,
                                               const std::string& text, int wrapWidth,
                                               TextAlign align) {
  if (!ttfReady_ || text.empty()) return nullptr;
  size = std::clamp(size, 1, kMaxSize);
  wrapWidth = std::max(0, wrapWidth);
  const std::string shown = text.size() > kMaxChars ? text.substr(0, kMaxChars) : text;
  // Built from the clamped values, so sizes 600 and 900 share the entry for 512.
  Key key{fontName, size, wrapWidth, static_cast<int>(align), shown};
  if (auto it = images_.find(key); it != images_.end()) return it->second;

  OpenFont* f = font(fontName, size);
  if (!f) return nullptr;
  // Refuse pictures too large to be a label (the whole string on one line bounds the area).
  int w = 0, h = 0;
  // Multiplied as long long, since the product of two ints could overflow.
  if (TTF_SizeUTF8(f->font, shown.c_str(), &w, &h) != 0 || static_cast<long long>(w) * h > kMaxPixels)
    return nullptr;
  // Alignment is state of the shared font, so it is set before each rendering.
  TTF_SetFontWrappedAlign(f->font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                : TTF_WRAPPED_ALIGN_RIGHT);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f->font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(wrapWidth));
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  auto img = std::make_shared<Image>();
  img->width = rgba->w;
  img->height = rgba->h;
  img->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Row by row, because a surface's pitch may exceed width * 4.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&img->rgba[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);

  // A full cache is emptied whole; pictures still held by callers live on through their
  // shared_ptr.
  if (images_.size() >= kMaxEntries) images_.clear();
  images_[key] = img;
  return img;
}

}  // namespace bp
