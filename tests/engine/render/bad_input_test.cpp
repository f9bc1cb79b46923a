// Missing and broken textures, meshes, shaders and materials: a log line and magenta, never a
// crash; images over the caps refused.

#include <filesystem>
#include <fstream>

#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace bp::test {
namespace {

// Broken assets are fed to the renderer and the image decoder, and each must end in a stated
// reason and a fallback or an empty image. The drawing cases spoil one part of a box, render a
// frame and read the centre pixel. The decoder cases mostly use this helper, which writes the PNG
// signature and the start of an IHDR chunk with big-endian sizes, but no checksum or pixels. A
// file of 29 bytes can so claim any dimensions.
std::string pngHeader(uint32_t w, uint32_t h) {
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  s += std::string("\x08\x06\0\0\0", 5);
  return s;
}

TEST_F(RenderTest, MissingAssetsLogAndDrawMagenta) {
  struct Case {
    const char* what;
    // Breaks one thing on a freshly made box; the frame drawn afterwards has to cope with it.
    std::function<void(MeshRenderer&)> spoil;
    const char* logged;
  };
  const Case cases[] = {
      {"texture",
       [&](MeshRenderer& r) { r.material().setMainTexture(engine->assets().load<Texture>("textures/missing.png")); },
       "texture 'textures/missing.png' cannot be loaded"},
      {"mesh", [&](MeshRenderer& r) { r.setMesh(engine->assets().load<Mesh>("meshes/missing.json")); },
       "mesh 'meshes/missing.json' cannot be loaded"},
      {"shader", [&](MeshRenderer& r) { r.material().setShader(engine->assets().load<Shader>("shaders/missing.glsl")); },
       "shader 'shaders/missing.glsl' cannot be loaded"},
      {"material", [&](MeshRenderer& r) { r.setSharedMaterial(engine->assets().load<Material>("materials/missing.json")); },
       "material 'materials/missing.json' cannot be loaded"},
      {"compile error",
       [&](MeshRenderer& r) {
         std::string err;
         // The vertex stage uses an undeclared name, so the source can be split into its stages
         // but is not valid GLSL.
         auto s = Shader::parse("broken", "#ifdef VERTEX\nvoid main() { nonsense; }\n#endif\n#ifdef FRAGMENT\n#endif\n", err);
         r.material().setShader(s);
       },
       "shader 'broken' does not compile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Scene and log are emptied so that neither a box nor a message from the previous case can
    // satisfy this one.
    engine->scene().clear();
    engine->log().clear();
    addCamera();
    MeshRenderer& box = addBox(Color::white());
    c.spoil(box);
    frame();
    // The box is white, so a green value of 0 shows that the fallback was drawn rather than the
    // box as it was.
    expectColour(centre(), 255, 0, 255);
    EXPECT_TRUE(engine->log().contains(c.logged)) << (engine->log().lines().empty() ? "" : engine->log().lines().back());
  }
}

TEST(ImageCaps, OversizedOrForeignImagesAreRefusedBeforeDecoding) {
  struct Case {
    std::string bytes;
    const char* error;
  };
  // The first two go over the limit in one dimension each. The zero-filled one is a byte too long
  // and not an image either, so expecting the limit message means that size is checked before
  // format.
  const Case cases[] = {
      {pngHeader(5000, 10), "over the limit of 4096 x 4096"},
      {pngHeader(10, 70000), "over the limit of 4096 x 4096"},
      {std::string(image_limits::kMaxFileBytes + 1, '\0'), "over the limit of"},
      {"GIF89a......", "not a PNG or JPEG file"},
      {pngHeader(4, 4), "cut short"},  // a header and nothing after it
  };
  for (const Case& c : cases) {
    Image img;
    std::string err;
    EXPECT_FALSE(decodeImage(c.bytes, img, err));
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_TRUE(img.empty());
  }
}

TEST(ImageCaps, TextureOverTheCapsIsMagentaWithALogLine) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("bp_render_caps_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "textures");
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "textures" / "huge.png", std::ios::binary) << pngHeader(8192, 8192);
  auto engine = makeRenderEngine(16, 16, false);
  engine->assets().addRoot(dir);
  auto t = engine->assets().load<Texture>("textures/huge.png");
  // A refused texture still comes back as an object, marked as a fallback, and not as null.
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->fallback);
  EXPECT_TRUE(engine->log().contains("texture 'textures/huge.png' cannot be loaded"));
  EXPECT_TRUE(engine->log().contains("8192 x 8192 pixels is over the limit"));
  std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
  addCamera();
  addBox(Color::red());
  frame();
  const auto file = std::filesystem::temp_directory_path() / ("bp_shot_" + std::to_string(::getpid()) + ".png");
  std::string err;
  ASSERT_TRUE(renderer->saveScreenshot(file, err)) << err;
  Image back;
  ASSERT_TRUE(readImageFile(file, back, err)) << err;
  EXPECT_EQ(back.width, 64);
  EXPECT_EQ(back.height, 64);
  // The middle of the 64 x 64 image, where the red box is.
  const uint8_t* p = back.pixel(32, 32);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace bp::test
