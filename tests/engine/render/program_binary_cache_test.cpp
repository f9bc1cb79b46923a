// Linked shader programs kept as driver binaries between runs: a second run links from them and
// draws the same picture; a damaged, foreign or refused file is ignored, compiled again and
// replaced.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/render/render_fixture.h"

namespace bp::test {
namespace {

namespace fs = std::filesystem;

// Renders one fixed scene in a new engine for each run, with all runs of a test sharing a cache
// folder that outlives the engines. Comparing the counters of two runs tells whether programs were
// compiled or linked from kept files, and comparing pixels tells whether the result is the same.
// The first run has to come before the files are listed or damaged, because it creates them.
struct GameRun {
  Image picture;
  RenderStats stats;
};

class ProgramBinaryCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("bp_programs_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an earlier process could otherwise make
    // the first run start with binaries.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A run of the game's renderer keeping its binaries in `dir`: a lit box in the sun, one frame.
  GameRun run() {
    RuntimeConfig rc;
    rc.echoLog = false;
    rc.render = true;
    rc.offscreen = true;
    rc.width = rc.height = 64;
    rc.shaderCacheDir = dir;
    // The engine lives only for this call. A later run therefore has no programs in memory and
    // must take them from the folder or compile them.
    auto engine = createEngine(rc);
    Renderer* renderer = engine->service<Renderer>();
    EXPECT_TRUE(renderer && renderer->hasGpu());
    // The drawing below needs the renderer, so without a GPU the run is marked failed and returns
    // an empty result.
    if (!renderer || !renderer->hasGpu()) return {};
    SceneObject& cam = engine->scene().createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -5});
    cam.addComponent<Camera>();
    SceneObject& sun = engine->scene().createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>().type = LightType::Directional;
    SceneObject& box = engine->scene().createObject("Box");
    box.transform().setEulerAngles({20, 30, 0});
    MeshRenderer& r = box.addComponent<MeshRenderer>();
    r.setMesh(engine->assets().load<Mesh>("Box"));
    r.material().setColor(Color(0.8f, 0.3f, 0.2f, 1));
    engine->frame(1.0 / 60.0);
    // Picture and counters are held by value in the result, so they stay valid after the engine is
    // destroyed on return.
    return {renderer->readPixels(), renderer->stats()};
  }

  std::vector<fs::path> files() const {
    std::vector<fs::path> out;
    // The iterator throws if the folder is missing, so a run must have filled it first.
    for (const auto& e : fs::directory_iterator(dir / "programs")) out.push_back(e.path());
    return out;
  }

  fs::path dir;
};

TEST_F(ProgramBinaryCacheTest, ASecondRunLinksEveryProgramFromTheBinariesTheFirstKept) {
  const GameRun first = run();
  // With no programs at all, the equal counts below would prove nothing.
  ASSERT_GT(first.stats.programsCompiled, 0);
  EXPECT_EQ(first.stats.programsFromBinaries, 0);
  // One whole file per program, none left under a temporary name.
  const auto kept = files();
  EXPECT_EQ(static_cast<int>(kept.size()), first.stats.programsCompiled);
  for (const fs::path& f : kept) EXPECT_EQ(f.extension(), ".bin") << f;

  const GameRun second = run();
  EXPECT_EQ(second.stats.programsCompiled, 0);
  EXPECT_EQ(second.stats.programsFromBinaries, first.stats.programsCompiled);
  // Two empty pictures would also compare equal. The comparison after this is exact, with no
  // tolerance for a differing pixel.
  ASSERT_FALSE(first.picture.empty());
  EXPECT_EQ(second.picture.rgba, first.picture.rgba);
}

TEST_F(ProgramBinaryCacheTest, ADamagedForeignOrRefusedBinaryIsCompiledAgainAndReplaced) {
  // The header: 8 bytes of magic, the source hash (8), the driver's length (4) and text, the
  // binary's format, length (4 each) and checksum (8), then the binary.
  auto driverLength = [](const std::string& b) {
    // The length sits after the magic and the source hash, at 8 + 8 = 16. It is copied out because
    // the string's bytes need not be aligned for a uint32_t.
    uint32_t n = 0;
    std::memcpy(&n, b.data() + 16, 4);
    return n;
  };
  auto fnv1a = [](const char* p, size_t n) {
    // The checksum must be computed just as the cache does it, or the last damage would be caught
    // as a bad checksum. The multiplication wraps at 64 bits by design.
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
  };
  // The entries are plain function pointers and capture nothing, so the length and the hash
  // function are passed in.
  struct Damage {
    const char* what;
    void (*apply)(std::string& bytes, uint32_t driverLength, uint64_t (*)(const char*, size_t));
  };
  const Damage damages[] = {
      {"cut in half", [](std::string& b, uint32_t, auto) { b.resize(b.size() / 2); }},
      {"empty", [](std::string& b, uint32_t, auto) { b.clear(); }},
      {"a byte of the binary changed", [](std::string& b, uint32_t, auto) { b[b.size() - 7] ^= 0x5a; }},
      {"written by another driver", [](std::string& b, uint32_t, auto) { b[20] ^= 0x20; }},
      {"refused by the driver (its checksum made good)",
       [](std::string& b, uint32_t n, uint64_t (*hash)(const char*, size_t)) {
         // 20 bytes come before the driver's text and 16 after it, so for a text of 40 bytes the
         // binary starts at 76 and its checksum at 68. Renewing the checksum lets the damaged
         // binary through to the driver, which then has to refuse it.
         const size_t binary = 20 + n + 16;
         for (size_t i = binary; i < b.size(); i += 3) b[i] = static_cast<char>(b[i] ^ 0x77);
         const uint64_t h = hash(b.data() + binary, b.size() - binary);
         std::memcpy(b.data() + binary - 8, &h, 8);
       }},
  };
  const GameRun clean = run();
  ASSERT_GT(clean.stats.programsCompiled, 0);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // The list is complete before the first file is rewritten. Each round starts from whole files,
    // written again by the round before.
    for (const fs::path& f : files()) {
      std::ifstream in(f, std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      in.close();
      // A file under 20 bytes has no length field to read.
      const uint32_t n = bytes.size() >= 20 ? driverLength(bytes) : 0;
      // The plus sign turns the captureless lambda into an ordinary function pointer, the type
      // that apply takes.
      d.apply(bytes, n, +fnv1a);
      std::ofstream(f, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const GameRun damaged = run();
    // All files were damaged, so a single program linked from a binary means that some damage went
    // unnoticed.
    EXPECT_EQ(damaged.stats.programsFromBinaries, 0);
    EXPECT_EQ(damaged.stats.programsCompiled, clean.stats.programsCompiled);
    EXPECT_EQ(damaged.picture.rgba, clean.picture.rgba);
    // Written again whole: the next run links from them.
    const GameRun after = run();
    // A cache that ignored bad files without replacing them would pass the checks above but
    // compile again here.
    EXPECT_EQ(after.stats.programsFromBinaries, clean.stats.programsCompiled);
    EXPECT_EQ(after.picture.rgba, clean.picture.rgba);
  }
}

}  // namespace
}  // namespace bp::test
