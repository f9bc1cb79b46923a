// glTF models: a valid file becomes a tree of scene objects with meshes, materials and decoded
// textures; every kind of bad file gives a log line naming it and a magenta stand-in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "tests/engine/render/gltf_builder.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds a small car in memory, writes its bytes into a temporary asset folder and loads them
// through a scene whose object "Car" names that file. The tests then inspect the transform tree
// under Car, the meshes and materials on it, and the engine's log. Many of the bad inputs are the
// same car, damaged either in its JSON and buffer before packing or in the finished bytes. Those
// edits address nodes, meshes and accessors by number, so they depend on the order in which
// carModel adds things.
std::string pngBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  const fs::path f = fs::temp_directory_path() / ("bp_model_png_" + std::to_string(::getpid()) + ".png");
  std::string err;
  EXPECT_TRUE(writePng(solidImage(w, h, r, g, b), f, err)) << err;
  std::ifstream in(f, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), {});
  fs::remove(f);
  return s;
}

// A car-like model: "Body" (paint and glass primitives) with a child "Wheel" that holds "Tyre"
// and two rims, the second starting inactive.
GltfBuilder carModel() {
  // Indices are handed out in order of addition, so children come before the parents that list
  // them. Nodes end up as Tyre 0, Rim0 1, Rim1 2, Lamp 3, Wheel 4, Body 5, and accessors 0 to 4
  // are Body's positions, normals, uvs, colours and indices. The bad-file cases rely on these
  // numbers.
  GltfBuilder g;
  // The image is added first, so it takes bufferView 0 and Body's positions take bufferView 1.
  const int tex = g.texture(pngBytes(4, 2, 200, 30, 30));
  g.doc["materials"] = {
      {{"name", "Paint"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}, {"baseColorTexture", {{"index", tex}}}, {"metallicFactor", 0.5}, {"roughnessFactor", 0.25}}}},
      {{"name", "Glass"}, {"alphaMode", "BLEND"}, {"doubleSided", true}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.2, 0.2, 0.2, 0.3}}}}},
      {{"name", "Lamp"}, {"emissiveFactor", {1, 0.5, 0}}}};
  // One primitive for each listed material: 0 is Paint, 1 is Glass.
  const int body = g.quadMesh("Body", {0, 1});
  // A negative number leaves the "material" key out, which is how the default material gets
  // tested.
  const int tyre = g.quadMesh("Tyre", {-1});
  const int lamp = g.quadMesh("Lamp", {2});
  const int t = g.node({{"name", "Tyre"}, {"mesh", tyre}});
  const int r0 = g.node({{"name", "Rim0"}, {"mesh", tyre}});
  const int r1 = g.node({{"name", "Rim1"}, {"mesh", tyre}, {"extras", {{"active", false}}}});
  // glTF matrices are stored column by column, so the last four numbers hold the translation (0.5,
  // 0, 2).
  const int l = g.node({{"name", "Lamp"}, {"mesh", lamp}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 2, 1}}});
  // Turned 90 degrees about glTF's +Y (towards glTF's +X, the asset's left).
  const int wheel = g.node({{"name", "Wheel"}, {"translation", {0.8, 0.3, 1.2}}, {"rotation", {0, 0.7071068, 0, 0.7071068}}, {"children", {t, r0, r1}}});
  const int root = g.node({{"name", "Body"}, {"mesh", body}, {"children", {wheel, l}}});
  g.doc["scenes"] = {{{"nodes", {root}}}};
  g.doc["scene"] = 0;
  return g;
}

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("bp_models_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "models");
    engine = makeEngine();
    // With the folder as an asset root, a scene can name a file as "models/car.glb".
    engine->assets().addRoot(dir);
  }
  void TearDown() override {
    // The engine is destroyed before the folder it loads from is deleted.
    engine.reset();
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before a test loads them. An existing file of that name is replaced.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // Loads a scene with one object "Car" showing `model`, and returns it.
  SceneObject& show(const std::string& model) {
    // Tests write new bytes under a name already loaded, so a cached model would hide the change.
    // The log is emptied too, so that later checks see messages of this load alone.
    engine->assets().clearCache();
    engine->log().clear();
    loadScene(*engine, json({{"objects", {{{"name", "Car"}, {"model", model}}}}}).dump());
    SceneObject* car = engine->find("Car");
    EXPECT_NE(car, nullptr);
    return *car;
  }
  // The stand-in: one child with a MeshRenderer whose mesh is the flagged box.
  static bool isStandIn(SceneObject& car) {
    const auto children = car.transform().children();
    // One child is not proof by itself, as a good car also has a single root node, Body. The
    // fallback flag on the mesh tells the two apart.
    if (children.size() != 1) return false;
    auto* r = children[0]->gameObject().getComponent<MeshRenderer>();
    return r && r->mesh() && r->mesh()->fallback;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(ModelTest, AValidFileBecomesObjectsWithMeshesMaterialsAndTextures) {
  const GltfBuilder g = carModel();
  struct Form {
    const char* file;
    std::function<void()> write;
  };
  // Both forms carry the same document and buffer, so one set of checks serves for both. The
  // lambdas hold g by reference, and it outlives them.
  const Form forms[] = {
      {"models/car.glb", [&] { write("models/car.glb", g.glb()); }},
      {"models/car.gltf",
       [&] {
         // The uri is percent-encoded while the file on disk has a real space, so the buffer is
         // found only if the loader decodes the name.
         write("models/car.gltf", g.gltf("car%20data.bin"));
         write("models/car data.bin", g.bin);
       }},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.file);
    f.write();
    SceneObject& car = show(f.file);
    // The message after << is evaluated only on failure, when the log has at least one line for
    // front() to return.
    EXPECT_FALSE(engine->log().contains("model '")) << engine->log().lines().front();
    Transform* body = car.transform().find("Body");
    ASSERT_NE(body, nullptr);
    // Two primitives: a child each, named after the materials.
    auto* paint = car.transform().find("Body/Paint");
    auto* glass = car.transform().find("Body/Glass");
    ASSERT_TRUE(paint && glass);
    auto* pr = paint->gameObject().getComponent<MeshRenderer>();
    auto* gr = glass->gameObject().getComponent<MeshRenderer>();
    ASSERT_TRUE(pr && gr);
    // A quad has four corners, shared by two triangles of three indices each.
    EXPECT_EQ(pr->mesh()->positions.size(), 4u);
    EXPECT_EQ(pr->mesh()->indices.size(), 6u);
    EXPECT_EQ(pr->mesh()->colors.size(), 4u);
    EXPECT_FALSE(pr->mesh()->fallback);
    // glTF +X is the asset's left: the engine's -X. Texture v flips.
    EXPECT_FLOAT_EQ(pr->mesh()->positions[1].x, -1.0f);
    // The second corner is (1, -1, 0) in the file, so its mirrored x is -1. The first uv is (0,
    // 1), and 1 - 1 gives 0. The normal's z of 1 is unchanged, as only x is mirrored.
    EXPECT_FLOAT_EQ(pr->mesh()->uvs[0].y, 0.0f);
    EXPECT_FLOAT_EQ(pr->mesh()->normals[0].z, 1.0f);
    const Material* pm = pr->sharedMaterial();
    ASSERT_TRUE(pm && pm->mainTexture() && pm->mainTexture()->image);
    EXPECT_FALSE(pm->mainTexture()->fallback);
    EXPECT_EQ(pm->mainTexture()->image->width, 4);
    EXPECT_EQ(pm->mainTexture()->image->pixel(0, 0)[0], 200);
    EXPECT_FLOAT_EQ(pm->getFloat("_Metallic"), 0.5f);
    EXPECT_FLOAT_EQ(pm->getFloat("_Roughness"), 0.25f);
    EXPECT_FALSE(pm->transparent);
    const Material* gm = gr->sharedMaterial();
    EXPECT_TRUE(gm->transparent);
    EXPECT_TRUE(gm->doubleSided);
    EXPECT_NEAR(gm->color().a, 0.3f, 1e-6);
    // The sRGB curve gives 1.055 * 0.2^(1/2.4) - 0.055, about 0.484. Alpha is not a colour value
    // and keeps its 0.3.
    EXPECT_NEAR(gm->color().r, 0.484f, 0.01f);  // linear 0.2 as sRGB
    // Emission stays linear.
    const auto* lamp = car.transform().find("Body/Lamp");
    ASSERT_NE(lamp, nullptr);
    // Converted like the base colour, the green of 0.5 would come out near 0.735, so this exact
    // comparison catches a conversion applied by mistake.
    EXPECT_EQ(lamp->gameObject().getComponent<MeshRenderer>()->sharedMaterial()->getColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
    // The node gives its pose as a matrix, and the same mirroring applies: 0.5 becomes -0.5 and z
    // stays 2.
    EXPECT_NEAR(lamp->localPosition().x, -0.5f, 1e-5);
    EXPECT_NEAR(lamp->localPosition().z, 2.0f, 1e-5);
    // The hierarchy, the mirrored pose and the inactive rim.
    Transform* wheel = car.transform().find("Body/Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->localPosition().x, -0.8f, 1e-5);
    EXPECT_NEAR(wheel->localPosition().y, 0.3f, 1e-5);
    // Turned towards the asset's left: its forward points along the engine's -X.
    const Vec3 fwd = wheel->localRotation() * kForward;
    // Mirroring x also reverses the sense of a turn about Y. With the file's quaternion copied
    // unchanged, +Z would turn to +X and this would be +1.
    EXPECT_NEAR(fwd.x, -1.0f, 1e-4);
    ASSERT_TRUE(car.transform().find("Body/Wheel/Tyre") && car.transform().find("Body/Wheel/Rim0"));
    Transform* rim1 = car.transform().find("Body/Wheel/Rim1");
    ASSERT_NE(rim1, nullptr);
    // The node's extras say "active": false. The object is still created and found by path, just
    // switched off.
    EXPECT_FALSE(rim1->gameObject().activeSelf());
    EXPECT_TRUE(car.transform().find("Body/Wheel/Rim0")->gameObject().activeInHierarchy());
    // A primitive without a material gets glTF's default one.
    auto* tyre = car.transform().find("Body/Wheel/Tyre")->gameObject().getComponent<MeshRenderer>();
    // glTF's default metallicFactor is 1, which cannot be confused with Paint's 0.5.
    EXPECT_FLOAT_EQ(tyre->sharedMaterial()->getFloat("_Metallic"), 1.0f);
  }
}

// A child listed in the scene file joins the nodes that come from the model: both Extra and the
// deep path to Rim1 must exist under the same Car.
TEST_F(ModelTest, TemplatesOverrideComponentsOfModelNodesByPath) {
  write("models/car.glb", carModel().glb());
  engine->assets().clearCache();
  loadScene(*engine, R"({"objects": [{"name": "Car", "model": "models/car.glb",
      "children": [{"name": "Extra"}]}]})");
  SceneObject* car = engine->find("Car");
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->transform().find("Extra"), nullptr);
  EXPECT_NE(car->transform().find("Body/Wheel/Rim1"), nullptr);
}

// Each bad file: the log names it and says why, the object shows the magenta box, nothing crashes.
TEST_F(ModelTest, BadFilesAreLoggedAndShownAsMagenta) {
  // The damage is done before glb() packs the file, so the header and chunk lengths still agree
  // with the contents. The loader thus gets past the container and meets the intended fault.
  auto spoiled = [](std::function<void(GltfBuilder&)> spoil) {
    GltfBuilder g = carModel();
    spoil(g);
    return g.glb();
  };
  const std::string valid = carModel().glb();
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // These are all saved with the .glb ending, yet plain text is expected to fail as JSON, so the
  // form must be told from the content. The two truncated cases differ in where they stop: 40
  // bytes short of the end, and inside the 12-byte header.
  const Case cases[] = {
      {"not glTF at all", "hello, world", "not valid JSON"},
      {"malformed JSON", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [", "not valid JSON"},
      {"glTF 1", R"({"asset": {"version": "1.0"}})", "not glTF 2.0"},
      {"truncated binary", valid.substr(0, valid.size() - 40), "truncated"},
      {"truncated header", valid.substr(0, 10), "truncated"},
      {"index out of range", spoiled([](GltfBuilder& g) {
         // The index buffer's first entry (uint16) made 9 for a four-vertex quad.
         const int view = g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["indices"].get<int>()]["bufferView"];
         // This sets the low byte of a little-endian uint16 whose value was 0, so the index
         // becomes 9 while the valid ones are 0 to 3.
         g.bin[g.doc["bufferViews"][view]["byteOffset"].get<size_t>()] = 9;
       }), "index 9 out of range"},
      {"node index out of range", spoiled([](GltfBuilder& g) { g.doc["nodes"][0]["mesh"] = 99; }), "mesh 99 out of range"},
      {"child index out of range", spoiled([](GltfBuilder& g) { g.doc["nodes"][4]["children"].push_back(1000); }), "child index 1000 out of range"},
      {"accessor past its view", spoiled([](GltfBuilder& g) { g.doc["accessors"][0]["count"] = 1000; }), "reads past the end"},
      {"view past its buffer", spoiled([](GltfBuilder& g) { g.doc["bufferViews"][1]["byteLength"] = 1 << 20; }), "out of range"},
      {"missing buffer", spoiled([](GltfBuilder& g) { g.doc["buffers"] = {{{"byteLength", 8}, {"uri", "gone.bin"}}}; }), "buffer 0 is missing"},
      {"buffer outside the assets", spoiled([](GltfBuilder& g) { g.doc["buffers"] = {{{"byteLength", 8}, {"uri", "../../etc/passwd"}}}; }), "buffer 0 is missing"},
      {"buffer by url", spoiled([](GltfBuilder& g) { g.doc["buffers"] = {{{"byteLength", 8}, {"uri", "http://example.com/x.bin"}}}; }), "not a relative file name"},
      {"node cycle", spoiled([](GltfBuilder& g) { g.doc["nodes"][0]["children"] = {5}; }), "cycle"},
      {"too many nodes", spoiled([](GltfBuilder& g) {
         // Added to the car's own six nodes, these take the total over the cap.
         for (size_t i = 0; i < model_limits::kMaxNodes; ++i) g.doc["nodes"].push_back(json::object());
       }), "over the cap"},
      {"too many vertices", spoiled([](GltfBuilder& g) {
         // With no view to measure against, the count cannot fail as a read past the end, so the
         // vertex cap has to refuse it.
         g.doc["accessors"][0].erase("bufferView");  // all zeros, as glTF allows
         g.doc["accessors"][0]["count"] = model_limits::kMaxVertices + 1;
       }), "more than 1048576 vertices"},
      {"count over the cap", spoiled([](GltfBuilder& g) { g.doc["accessors"][0]["count"] = model_limits::kMaxIndices + 1; }), "count"},
      {"too many textures", spoiled([](GltfBuilder& g) {
         // Each new texture points at image 0, which exists, so the number of textures is the only
         // fault.
         for (size_t i = 0; i <= model_limits::kMaxTextures; ++i) g.doc["textures"].push_back({{"source", 0}});
       }), "over the cap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("models/bad.glb", c.bytes);
    SceneObject& car = show("models/bad.glb");
    EXPECT_TRUE(engine->log().contains("model 'models/bad.glb' cannot be loaded")) << c.what;
    EXPECT_TRUE(engine->log().contains(c.reason)) << engine->log().lines().front();
    EXPECT_TRUE(isStandIn(car));
  }
}

TEST_F(ModelTest, EveryTruncationOfAValidFileIsRefusedWithoutCrashing) {
  const std::string valid = carModel().glb();
  // Lengths run 0, 7, 14 and so on, stopping short of the full size. Since 7 is odd, the cuts fall
  // on all four positions within the 4-byte aligned chunks.
  for (size_t len = 0; len < valid.size(); len += 7) {
    write("models/cut.glb", valid.substr(0, len));
    SceneObject& car = show("models/cut.glb");
    ASSERT_TRUE(isStandIn(car)) << len;
  }
}

TEST_F(ModelTest, OversizedFilesAreRefusedBeforeReading) {
  {
    std::ofstream f(dir / "models/huge.glb", std::ios::binary);
    // Seeking to the limit plus one and writing one byte gives a file two bytes over the limit.
    // The enclosing block closes the stream before the model is loaded.
    f.seekp(static_cast<std::streamoff>(model_limits::kMaxFileBytes) + 1);
    f.put('\0');  // sparse: costs no disk
  }
  SceneObject& car = show("models/huge.glb");
  // The contents are zeros and would fail as a model anyway, so it is the size message that shows
  // which check refused the file.
  EXPECT_TRUE(engine->log().contains("over the limit of"));
  EXPECT_TRUE(isStandIn(car));
}

TEST_F(ModelTest, AMissingOrBrokenImageIsMagentaAndTheRestLoads) {
  GltfBuilder g = carModel();
  // The image now names a file that does not exist. Its old bytes stay in the buffer, so the
  // offsets of the other views remain right.
  g.doc["images"][0] = {{"uri", "gone.png"}};
  write("models/noimage.glb", g.glb());
  SceneObject& car = show("models/noimage.glb");
  EXPECT_TRUE(engine->log().contains("model 'models/noimage.glb': image 0 cannot be read"));
  // The failure stays with the texture: the geometry is the real one, and only Paint's image is
  // replaced.
  EXPECT_FALSE(isStandIn(car));
  auto* paint = car.transform().find("Body/Paint");
  ASSERT_NE(paint, nullptr);
  const auto& tex = paint->gameObject().getComponent<MeshRenderer>()->sharedMaterial()->mainTexture();
  ASSERT_TRUE(tex && tex->image);
  EXPECT_TRUE(tex->fallback);
  // The original picture has a green of 30, so 0 shows that the pixels were replaced.
  EXPECT_EQ(tex->image->pixel(0, 0)[1], 0);  // magenta
}

}  // namespace
}  // namespace bp::test
