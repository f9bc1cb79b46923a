// Writes the seeds that have no file in the project to start from, through the game's own writers:
//   make_fuzz_seeds images DIR   small PNG and JPEG files of a pattern
//   make_fuzz_seeds models DIR   small glTF models (binary, and text with an embedded buffer)
//   make_fuzz_seeds replays DIR  best-park files: a car's short drive, and a truck's with its trailer

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/image_io.h"
#include "game/level/replay_format.h"
#include "tests/engine/render/gltf_builder.h"

namespace {

bool images(const std::filesystem::path& dir) {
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
  return ok;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool models(const std::filesystem::path& dir) {
  bp::test::GltfBuilder g;
  // A texture from the image writer, so the model's image path is fuzzed too.
  const auto png = dir / "texture.png.tmp";
  std::string err;
  bp::Image img = bp::solidImage(4, 4, 200, 40, 40);
  if (!bp::writePng(img, png, err)) return false;
  std::ifstream in(png, std::ios::binary);
  std::string pngBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(png);
  const int tex = g.texture(pngBytes);
  g.doc["materials"].push_back({{"name", "Paint"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", tex}}}}}});
  const int mesh = g.quadMesh("Body", {0});
  const int child = g.node({{"name", "Wheel"}, {"mesh", mesh}, {"translation", {1, 0, 0}}, {"rotation", {0, 0, 0, 1}}});
  const int root = g.node({{"name", "Car"}, {"mesh", mesh}, {"children", {child}}, {"scale", {1, 2, 1}}});
  g.doc["scenes"] = {{{"nodes", {root}}}};
  g.doc["scene"] = 0;
  write(dir / "car.glb", g.glb());
  return true;
}

bool replays(const std::filesystem::path& dir) {
  for (const bool trailer : {false, true}) {
    Replay r;
    r.level = trailer ? "GamePlay/Level18" : "GamePlay/Level6";
    r.vehicle = trailer ? 6 : 0;
    r.trailer = trailer;
    for (int i = 0; i < 90; ++i) {
      ReplayFrame f;
      f.time = static_cast<float>(i) / 60.0f;
      f.vehicle.position = bp::Vec3(0.05f * static_cast<float>(i), 0.4f, -2.0f);
      f.vehicle.rotation = glm::angleAxis(0.01f * static_cast<float>(i), bp::Vec3(0, 1, 0));
      if (trailer) f.trailer.position = f.vehicle.position - bp::Vec3(0, 0, 6);
      r.frames.push_back(f);
    }
    const std::vector<uint8_t> bytes = encodeReplay(r);
    std::ofstream out(dir / (trailer ? "truck.bpr" : "car.bpr"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what != "images" && what != "models" && what != "replays") {
    std::fprintf(stderr, "usage: make_fuzz_seeds images|models|replays DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  std::filesystem::create_directories(dir);
  if (what == "replays") return replays(dir) ? 0 : 1;
  return (what == "images" ? images(dir) : models(dir)) ? 0 : 1;
}
