#pragma once
// Text rasterised with SDL2_ttf into white-on-transparent Images (the label's colour tints them),
// cached per font, size, wrap width, alignment and string. Fonts are looked up as
// fonts/NAME.ttf under the asset roots, then in the system's DejaVu folder; a missing font logs
// once and falls back to DejaVuSans; with no font at all, text is not drawn (logged once).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/image.h"

namespace bp {

class Assets;
class Log;
class MappedFile;

enum class TextAlign { Left, Center, Right };

class FontCache {
 public:
  FontCache(Assets& assets, Log& log);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  static constexpr const char* kDefaultFont = "DejaVuSans";
  static constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
  static constexpr int kMaxSize = 512;
  static constexpr size_t kMaxChars = 4096;
  static constexpr size_t kMaxEntries = 512;
  static constexpr long long kMaxPixels = 16LL * 1024 * 1024;

  // The picture of `text`; lines break at '\n' and, when wrapWidth > 0, before that many pixels.
  // nullptr for empty text or when no font can be opened.
  std::shared_ptr<const Image> render(const std::string& font, int size, const std::string& text,
                                      int wrapWidth, TextAlign align);
  size_t entries() const { return images_.size(); }

 private:
  struct OpenFont;
  OpenFont* font(const std::string& name, int size);
  std::string pathFor(const std::string& name) const;

  Assets& assets_;
  Log& log_;
  bool ttfReady_ = false;
  // A font file is read once for all its sizes, from memory (declared first: it outlives them).
  std::map<std::string, std::unique_ptr<MappedFile>> files_;
  std::map<std::pair<std::string, int>, std::unique_ptr<OpenFont>> fonts_;
  std::set<std::string> warned_;
  using Key = std::tuple<std::string, int, int, int, std::string>;
  std::map<Key, std::shared_ptr<const Image>> images_;
};

}  // namespace bp
