// The scene's vertex cap: meshes, glTF models and merged parts all count, per renderer, over the
// whole scene; one vertex past the cap fails the load with the file and object named and leaves
// nothing behind.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/scene_caps.h"
#include "engine/core/template.h"
#include "engine/render/mesh.h"
#include "tests/engine/render/gltf_builder.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Vertices of the test's mesh file and model: enough that a few hundred renderers pass the cap.
constexpr size_t kBig = 65536;

class SceneVertexCap : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bp_vertex_cap_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "meshes");
    fs::create_directories(dir / "models");
    fs::create_directories(dir / "templates");
    engine = makeEngine();
    engine->assets().addRoot(dir);
    // A mesh file and a model of kBig vertices each (one triangle drawn; every vertex counts).
    json mesh = {{"positions", json::array()}, {"indices", json::array({0, 1, 2})}};
    std::vector<float> pos;
    for (size_t i = 0; i < kBig; ++i) {
      const float x = static_cast<float>(i % 256), z = static_cast<float>(i / 256);
      for (float v : {x, 0.0f, z}) {
        mesh["positions"].push_back(v);
        pos.push_back(v);
      }
    }
    write("meshes/big.json", mesh.dump());
    GltfBuilder g;
    const int p = g.floats(pos, "VEC3");
    g.doc["accessors"][p]["min"] = {0, 0, 0};
    g.doc["accessors"][p]["max"] = {255, 0, 255};
    json prim = json::object();
    prim["attributes"]["POSITION"] = p;
    prim["indices"] = g.indices({0, 1, 2});
    g.doc["meshes"].push_back({{"name", "Big"}, {"primitives", json::array({prim})}});
    g.node({{"name", "Big"}, {"mesh", 0}});
    write("models/big.glb", g.glb());
  }
  void TearDown() override {
    engine.reset();
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
  std::string load(const json& objects) {
    return engine->scenes().loadFromJson("Cap", {{"objects", objects}}, "cap.json").error;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
};

// An object with one MeshRenderer of these fields.
json drawing(const json& fields) {
  json renderer = fields;
  renderer["type"] = "MeshRenderer";
  json o = json::object();
  o["components"] = json::array({renderer});
  return o;
}

// `n` objects named Obj0.., each drawing what `object` says.
json many(size_t n, const json& object) {
  json list = json::array();
  for (size_t i = 0; i < n; ++i) {
    json o = object;
    o["name"] = "Obj" + std::to_string(i);
    list.push_back(o);
  }
  return list;
}

TEST_F(SceneVertexCap, MeshesModelsAndPartsCountTowardsOneCap) {
  const size_t atCap = scene_limits::kMaxVertices / kBig;  // renderers of kBig that fit
  const size_t sphere = primitives::sphere().positions.size();
  const json meshRenderer = drawing({{"mesh", "meshes/big.json"}});
  const json model = {{"model", "models/big.glb"}};
  auto spheres = [&](size_t n) {
    json parts = json::array();
    for (size_t i = 0; i < n; ++i) parts.push_back({{"mesh", "Sphere"}});
    json o = drawing({{"parts", parts}});
    o["name"] = "Spheres";
    return json::array({o});
  };
  struct Case {
    const char* what;
    json fits, over;
    std::string error;
  };
  json mixedOver = many(atCap / 2, meshRenderer);
  for (auto& o : many(atCap - atCap / 2 + 1, model)) {
    o["name"] = "M" + o["name"].get<std::string>();
    mixedOver.push_back(o);
  }
  const Case cases[] = {
      {"mesh files", many(atCap, meshRenderer), many(atCap + 1, meshRenderer),
       "cap.json: object 'Obj" + std::to_string(atCap) + "': MeshRenderer: the scene would draw more than 8388608 vertices"},
      {"models", many(atCap, model), many(atCap + 1, model),
       "cap.json: object 'Obj" + std::to_string(atCap) + "': model: model 'models/big.glb': the scene would draw more than 8388608 vertices"},
      {"merged parts", spheres(scene_limits::kMaxVertices / sphere), spheres(scene_limits::kMaxVertices / sphere + 1),
       "cap.json: object 'Spheres': MeshRenderer: the scene would draw more than 8388608 vertices"},
      {"meshes and models together", many(atCap, meshRenderer), mixedOver,
       "cap.json: object 'MObj" + std::to_string(atCap - atCap / 2) + "': model: model 'models/big.glb': the scene would draw more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = load(c.over);
    EXPECT_EQ(error.find(c.error), 0u) << error;
    EXPECT_TRUE(engine->scene().objects().empty());
    EXPECT_EQ(load(c.fits), "");
  }
}

TEST_F(SceneVertexCap, TheScenesOwnVerticesCountForCopiesAndOverrides) {
  const size_t atCap = scene_limits::kMaxVertices / kBig;
  // Half the cap in the scene; a template drawing the other half and one renderer more.
  write("templates/Fleet.json",
        json{{"name", "Fleet"}, {"children", many(atCap - atCap / 2 + 1, {{"model", "models/big.glb"}})}}.dump());
  ASSERT_EQ(load(many(atCap / 2, drawing({{"mesh", "meshes/big.json"}}))), "");
  const size_t before = engine->scene().objects().size();
  auto fleet = engine->assets().load<Template>("Fleet");
  ASSERT_TRUE(fleet);
  EXPECT_EQ(engine->instantiate(*fleet), nullptr);
  EXPECT_TRUE(engine->log().contains("cannot copy template 'Fleet': ")) << engine->log().lines().back();
  EXPECT_TRUE(engine->log().contains("Fleet.json: object 'Fleet/Obj" + std::to_string(atCap - atCap / 2) +
                                     "': model: model 'models/big.glb': the scene would draw more than 8388608 vertices"))
      << engine->log().lines().back();
  EXPECT_EQ(engine->scene().objects().size(), before);

  // An override that swaps a small mesh for a big one counts the difference: copies of a box
  // made big fill the cap exactly, and one more box anywhere passes it.
  json crate = drawing({{"mesh", "Box"}});
  crate["name"] = "Crate";
  write("templates/Crate.json", crate.dump());
  json crates = many(atCap, {{"template", "Crate"}});
  for (auto& c : crates) c["overrides"]["."]["MeshRenderer"]["mesh"] = "meshes/big.json";
  EXPECT_EQ(load(crates), "");
  json extra = drawing({{"mesh", "Box"}});
  extra["name"] = "Extra";
  crates.insert(crates.begin(), extra);
  const std::string error = load(crates);
  EXPECT_EQ(error.find("cap.json: object 'Obj" + std::to_string(atCap - 1) +
                       "': MeshRenderer: the scene would draw more than 8388608 vertices"),
            0u)
      << error;
  EXPECT_TRUE(engine->scene().objects().empty());
}

}  // namespace
}  // namespace bp::test
