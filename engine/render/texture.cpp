/*
 * Loads image files as Texture assets, and logs the reason and substitutes a 2 by 2 magenta image
 * when the name does not resolve or the file cannot be read.
 */
#include "engine/render/texture.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/image_io.h"

namespace bp {

std::shared_ptr<Texture> Texture::magenta(const std::string& name) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->image = std::make_shared<Image>(solidImage(2, 2, 255, 0, 255));
  t->fallback = true;
  return t;
}

void registerTextureAssets(Assets& assets) {
  assets.setLoader<Texture>([](const std::string& name, Assets& a, std::string&) {
    // This message stands when resolve finds nothing, since readImageFile is then not called.
    std::string error = "no asset named '" + name + "'";
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->image = std::make_shared<Image>();
    if (auto file = a.resolve(name); file && readImageFile(*file, *t->image, error)) return t;
    a.log().write("texture '" + name + "' cannot be loaded (" + error + "); using magenta");
    return Texture::magenta(name);
  });
}

}  // namespace bp
