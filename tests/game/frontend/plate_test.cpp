/*
 * Follows pictures from the device's plate folder to the garage preview and a vehicle's two
 * plates, with real files in a temporary folder and the real background worker. A PlateTest writes
 * its files first and then loads a small scene, because the loaders begin their work with the
 * scene. It steps frames until both loaders are done and reads back the top-left pixel, where
 * nullopt means that no picture was set. The tests at the end call the path mapping, the address
 * check and the shrinking directly, without an engine.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "engine/core/background_jobs.h"
#include "engine/core/device_storage.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_image.h"
#include "game/frontend/image_loader.h"
#include "game/frontend/plate_loader.h"
#include "tests/engine/store/temp_folder.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

namespace fs = std::filesystem;

// The garage's preview and a vehicle's two plates, reading the default plate folder.
constexpr const char* kPlates = R"({"objects": [
  {"name": "Preview", "components": [{"type": "RectTransform"}, {"type": "UiImage"}]},
  {"name": "Front", "components": [{"type": "MeshRenderer"}]},
  {"name": "Rear", "components": [{"type": "MeshRenderer"}]},
  {"name": "Loaders", "components": [{"type": "ImageLoader", "Plate": "Preview"},
    {"type": "PlateLoader", "target1": "Front", "target2": "Rear", "FileIndex": %d}]}]})";

// Returns void because a fatal gtest assertion can only be used in a function that returns
// nothing.
void writeImage(const fs::path& file, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::string error;
  ASSERT_TRUE(writePng(solidImage(w, h, r, g, b), file, error)) << error;
}
void writeJpeg(const fs::path& file, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Image img = solidImage(w, h, r, g, b);
  // The surface borrows the pixels of img and does not copy them, so img must live until the
  // surface is freed. A row is w * 4 bytes, one byte for each of the four channels.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SaveJPG(s, file.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PlateTest : public ::testing::Test {
 protected:
  // Some tests call this again for a fresh engine and log. The temporary folder stays the same, so
  // files written earlier are still there, and image and plate must not be used until they are
  // looked up again.
  void SetUp() override {
    engine = makeEngine();
    engine->addSubsystem(std::make_unique<DeviceStorage>(temp.path() / "shared"));
    folder = temp.path() / "shared" / "VizIravare" / "Plate";
  }
  void makePlateFolder() { fs::create_directories(folder); }
  // Loads the scene and runs frames until both loaders have finished (real time: the worker).
  void run(int fileIndex = 0) {
    // The only placeholder in kPlates is FileIndex. The filled text must fit this buffer, as
    // snprintf cuts off the rest.
    char json[2048];
    std::snprintf(json, sizeof json, kPlates, fileIndex);
    loadScene(*engine, json);
    step(*engine);
    image = engine->scene().find("Loaders")->getComponent<ImageLoader>();
    plate = engine->scene().find("Loaders")->getComponent<PlateLoader>();
    // The limit is in real time because the worker does not follow game time. A loader that never
    // finishes then fails the test instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((image->loading() || plate->loading()) && std::chrono::steady_clock::now() < until) {
      step(*engine);
      // Gives the worker time to run, so the loop does not spin through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(image->loading() || plate->loading()) << "the loaders never finished";
  }
  // The picture's top-left pixel in the preview and on both plates; nullopt where none was set.
  std::optional<uint32_t> previewPixel() const {
    const auto* ui = engine->scene().find("Preview")->getComponent<UiImage>();
    return ui->sprite ? std::optional(pixelOf(*ui->sprite->image)) : std::nullopt;
  }
  std::optional<uint32_t> platePixel(const char* name) const {
    auto* r = engine->scene().find(name)->getComponent<MeshRenderer>();
    // A renderer may have no material, or a material without a texture; both count as no picture.
    const Material* m = r->sharedMaterial();
    return m && m->mainTexture() ? std::optional(pixelOf(*m->mainTexture()->image)) : std::nullopt;
  }
  static uint32_t pixelOf(const Image& i) {
    const uint8_t* p = i.pixel(0, 0);
    // Packs the colour as 0xRRGGBB and leaves alpha out: red 255, green 0, blue 0 gives 0xFF0000.
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  bool logged(const std::string& s) const { return engine->log().contains(s); }

  // Members are destroyed in reverse order, so declaring the folder before the engine keeps the
  // files in place until the engine is gone.
  TempFolder temp;
  std::unique_ptr<Engine> engine;
  fs::path folder;
  ImageLoader* image = nullptr;
  PlateLoader* plate = nullptr;
};

TEST_F(PlateTest, TheFirstPictureByNameGoesOnThePreviewAndBothPlates) {
  makePlateFolder();
  // Written before a.png, so a loader that took files in order of creation would show blue instead
  // of red.
  writeImage(folder / "b.png", 8, 4, 0, 0, 255);
  writeImage(folder / "a.png", 8, 4, 255, 0, 0);
  run();
  EXPECT_EQ(previewPixel(), 0xFF0000u);
  EXPECT_EQ(platePixel("Front"), 0xFF0000u);
  EXPECT_EQ(platePixel("Rear"), 0xFF0000u);
  const auto* ui = engine->scene().find("Preview")->getComponent<UiImage>();
  EXPECT_EQ(ui->sprite->image->width, 8);
  EXPECT_EQ(ui->sprite->image->height, 4);
}

TEST_F(PlateTest, AJpegPictureIsReadToo) {
  makePlateFolder();
  writeJpeg(folder / "a.jpg", 16, 16, 250, 250, 250);
  run();
  ASSERT_TRUE(previewPixel().has_value());
  // JPEG is lossy, so the blue channel is only required to stay near the 250 that was written.
  EXPECT_GT(*previewPixel() & 0xFF, 240u);
}

TEST_F(PlateTest, FileIndexPicksAPictureByNameAndOneOutOfRangeLeavesThePlates) {
  makePlateFolder();
  writeImage(folder / "b.png", 4, 4, 0, 0, 255);
  writeImage(folder / "a.png", 4, 4, 255, 0, 0);
  // The index counts from 0 in name order: 0 is a.png, 1 is b.png, the blue one.
  run(1);
  EXPECT_EQ(platePixel("Front"), 0x0000FFu);
  SetUp();
  makePlateFolder();
  writeImage(folder / "a.png", 4, 4, 255, 0, 0);
  // The folder still holds b.png from the first half, so there are two files, and 5 is out of
  // range.
  run(5);
  EXPECT_EQ(platePixel("Front"), std::nullopt);
  // The preview does not follow FileIndex and still shows the first picture.
  EXPECT_EQ(previewPixel(), 0xFF0000u);
}

TEST_F(PlateTest, AnEmptyFolderLeavesThePlateUnchanged) {
  makePlateFolder();
  run();
  EXPECT_EQ(previewPixel(), std::nullopt);
  EXPECT_EQ(platePixel("Front"), std::nullopt);
  EXPECT_EQ(platePixel("Rear"), std::nullopt);
}

TEST_F(PlateTest, AMissingFolderIsCreatedByTheImageLoaderOnly) {
  // The plates alone: nothing is created.
  loadScene(*engine, R"({"objects": [{"name": "Front", "components": [{"type": "MeshRenderer"}]},
    {"name": "P", "components": [{"type": "PlateLoader", "target1": "Front"}]}]})");
  step(*engine, 30);
  EXPECT_FALSE(fs::exists(folder));
  // Not even the parent folder may appear: the plate loader only reads.
  EXPECT_FALSE(fs::exists(temp.path() / "shared"));
  // With the preview, the folder is there for the player to fill.
  run();
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(previewPixel(), std::nullopt);
}

TEST_F(PlateTest, EveryFaultyPictureIsRefusedWithALogLineAndLeavesThePlate) {
  std::string png, jpeg;
  {
    // The intact pictures are made in a folder of their own, which is gone before the cases run;
    // only their bytes are kept, for the cases to damage.
    TempFolder scratch;
    writeImage(scratch.path() / "x.png", 64, 64, 10, 20, 30);
    png = readBytes(scratch.path() / "x.png");
    writeJpeg(scratch.path() / "x.jpg", 64, 64, 10, 20, 30);
    jpeg = readBytes(scratch.path() / "x.jpg");
  }
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& outside)> make;
    // A std::string and not a literal, because one message is put together from file sizes. It is
    // searched for within the log, so the beginning of a message is enough.
    std::string why;
  };
  // Each case damages one property so that a particular check has to answer. The first picture is
  // one pixel over the width limit, 4096 + 1 = 4097. The oversized file is a valid PNG with zeros
  // added, so only its length can refuse it. The cut JPEG still starts correctly and lacks just
  // its end.
  const Case cases[] = {
      {"too wide", [](auto& f, auto&) { writeImage(f / "a.png", image_limits::kMaxDimension + 1, 2, 1, 2, 3); },
       "plate picture refused: a.png: image of 4097 x 2 pixels is over the limit"},
      {"too big a file",
       [&](auto& f, auto&) { writeBytes(f / "a.png", png + std::string(image_limits::kMaxFileBytes, '\0')); },
       "plate picture refused: a.png: " + std::to_string(png.size() + image_limits::kMaxFileBytes) +
           " bytes, over the limit of " + std::to_string(image_limits::kMaxFileBytes)},
      {"truncated", [&](auto& f, auto&) { writeBytes(f / "a.png", png.substr(0, png.size() / 2)); },
       "plate picture refused: a.png: cannot decode"},
      {"a truncated JPEG", [&](auto& f, auto&) { writeBytes(f / "a.jpg", jpeg.substr(0, jpeg.size() * 2 / 3)); },
       "plate picture refused: a.jpg: a truncated JPEG file (no end of image)"},
      {"corrupt", [&](auto& f, auto&) {
         std::string bad = png;
         // Leaves the PNG signature and image header, the first 33 bytes, and the last 16 bytes as
         // they were, so the file still passes as a PNG and fails only in decoding. The filler is
         // the low byte of i * 7: at 40 that is 280 - 256 = 24.
         for (size_t i = 40; i < bad.size() - 16; ++i) bad[i] = static_cast<char>(i * 7);
         writeBytes(f / "a.png", bad);
       }, "plate picture refused: a.png: cannot decode"},
      {"not an image", [](auto& f, auto&) { writeBytes(f / "a.png", "just some text, not a picture"); },
       "plate picture refused: a.png: not a PNG or JPEG file"},
      {"an empty file", [](auto& f, auto&) { writeBytes(f / "a.png", ""); },
       "plate picture refused: a.png: not a PNG or JPEG file"},
      {"a directory", [](auto& f, auto&) { fs::create_directory(f / "a.png"); },
       "plate folder: skipped a.png: a directory"},
      {"a link out of the folder", [&](auto& f, auto& out) {
         writeBytes(out / "elsewhere.png", png);
         fs::create_symlink(out / "elsewhere.png", f / "a.png");
       }, "plate folder: skipped a.png: a symbolic link out of the folder"},
      {"a link out through a folder link", [&](auto& f, auto& out) {
         writeBytes(out / "elsewhere.png", png);
         fs::create_directory_symlink(out, f / "sub");
         // The target's text stays inside the folder; it leads out only once sub is followed. The
         // link therefore has to be resolved completely before it is judged.
         fs::create_symlink("sub/elsewhere.png", f / "a.png");
       }, "plate folder: skipped a.png: a symbolic link out of the folder"},
      {"a dangling link", [](auto& f, auto&) { fs::create_symlink(f / "gone.png", f / "a.png"); },
       "plate folder: skipped a.png: a symbolic link out of the folder"},
      {"a named pipe", [](auto& f, auto&) { ASSERT_EQ(::mkfifo((f / "a.png").c_str(), 0600), 0); },
       "plate folder: skipped a.png: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case also means an empty log, so a message from an earlier case cannot
    // satisfy this one.
    SetUp();
    // Beside the shared storage and not under it, but still within the temporary folder, so it is
    // cleaned up with the rest.
    const fs::path outside = temp.path() / "outside";
    // The temporary folder outlives SetUp(), so the last case's files have to go. remove_all
    // deletes a symbolic link itself and leaves its target alone.
    fs::remove_all(folder);
    fs::remove_all(outside);
    makePlateFolder();
    fs::create_directories(outside);
    c.make(folder, outside);
    run();
    EXPECT_TRUE(logged(c.why)) << "wanted: " << c.why;
    EXPECT_EQ(previewPixel(), std::nullopt);
    EXPECT_EQ(platePixel("Front"), std::nullopt);
    EXPECT_EQ(platePixel("Rear"), std::nullopt);
  }
}

TEST_F(PlateTest, ALinkThatStaysInTheFolderIsReadAndWhatIsSkippedIsNotCounted) {
  makePlateFolder();
  writeImage(folder / "real.png", 4, 4, 0, 255, 0);
  fs::create_symlink("real.png", folder / "a.png");   // inside: listed under its own name
  fs::create_directory(folder / "0-folder");          // skipped, so it is not file 0
  // In name order the entries are 0-folder, a.png and real.png. With the directory left out, index
  // 0 is a.png, which leads to the green picture.
  run();
  EXPECT_EQ(previewPixel(), 0x00FF00u);
  EXPECT_EQ(platePixel("Front"), 0x00FF00u);
}

TEST_F(PlateTest, TheFramesGoOnWhileTheWorkerIsBusyAndThePlateComesAfter) {
  makePlateFolder();
  writeImage(folder / "a.png", 4, 4, 255, 0, 0);
  // Hold the worker, as a slow disk would.
  std::promise<void> release;
  // A shared_future can be copied into the job; a plain future can only be moved.
  std::shared_future<void> held = release.get_future().share();
  // Posted before the scene loads, so the loaders' file work has to wait behind it.
  engine->service<BackgroundJobs>()->post([held] { held.wait(); });
  // run() is no use here: it would wait for loaders that cannot finish before the release.
  loadScene(*engine, [] {
    char json[2048];
    std::snprintf(json, sizeof json, kPlates, 0);
    return std::string(json);
  }());
  step(*engine, 30);  // every frame returns: nothing on the main thread waits for the files
  EXPECT_EQ(previewPixel(), std::nullopt);
  EXPECT_EQ(platePixel("Front"), std::nullopt);
  // Must come after the checks above and before the loop below, which would otherwise run into its
  // time limit.
  release.set_value();
  image = engine->scene().find("Loaders")->getComponent<ImageLoader>();
  plate = engine->scene().find("Loaders")->getComponent<PlateLoader>();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((image->loading() || plate->loading()) && std::chrono::steady_clock::now() < until) {
    step(*engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(previewPixel(), 0xFF0000u);
  EXPECT_EQ(platePixel("Rear"), 0xFF0000u);
}

TEST_F(PlateTest, AFolderOfTenThousandFilesIsListedInNameOrderAndItsFirstPictureLoaded) {
  makePlateFolder();
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    // Names are created from last to first: i = 0 makes photo09999.png and i = 9999 makes
    // photo00000.png. The zero padding makes text order equal number order.
    std::snprintf(name, sizeof name, "photo%05d.png", 9999 - i);
    std::ofstream(folder / name) << "x";  // not pictures, except the first by name
  }
  // Replaces the placeholder of that name, so the count stays at 10000. Any other file picked
  // would be refused and leave the preview empty.
  writeImage(folder / "photo00000.png", 4, 4, 0, 0, 255);
  run(0);
  EXPECT_EQ(previewPixel(), 0x0000FFu);
  EXPECT_EQ(platePixel("Front"), 0x0000FFu);
  const FolderListing listing = listFolder(folder);
  ASSERT_EQ(listing.files.size(), 10000u);
  EXPECT_TRUE(std::is_sorted(listing.files.begin(), listing.files.end()));
}

TEST(DeviceStorageMap, MapsSharedStorageAndNothingElse) {
  const DeviceStorage s("/home/p/.local/share/baypark/shared");
  struct Case {
    const char* device;
    const char* local;  // nullptr: refused
  };
  // Parent steps are resolved before the check: a/../b stays inside and maps to b, while a/../../x
  // climbs out and is refused. The root maps without a trailing slash, whereas a folder below it
  // keeps its own.
  for (Case c : {Case{"/mnt/sdcard/VizIravare/Plate/", "/home/p/.local/share/baypark/shared/VizIravare/Plate/"},
                 Case{"/mnt/sdcard/", "/home/p/.local/share/baypark/shared"},
                 Case{"/mnt/sdcard/a/../b", "/home/p/.local/share/baypark/shared/b"},
                 Case{"/mnt/sdcard/../etc", nullptr}, Case{"/mnt/sdcard/a/../../x", nullptr},
                 Case{"/etc/passwd", nullptr}, Case{"Plate/", nullptr}, Case{"", nullptr}}) {
    SCOPED_TRACE(c.device);
    const auto m = s.map(c.device);
    if (!c.local) {
      EXPECT_FALSE(m.has_value());
      continue;
    }
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->string(), c.local);
  }
}

TEST(LocalImageAddress, OnlyAbsoluteFileAddressesAreRead) {
  EXPECT_EQ(localFileOf("file:///a/b.png"), fs::path("/a/b.png"));
  for (const char* bad : {"http://example.com/a.png", "file://a.png", "/a/b.png", "", "file:"})
    EXPECT_FALSE(localFileOf(bad).has_value()) << bad;
  // A web address comes back as an error text and is not fetched.
  EXPECT_EQ(loadLocalImage("https://example.com/a.png").error, "not a file:// address");
}

}  // namespace
}  // namespace bp::test

namespace bp::test {
namespace {

TEST(PlateShrink, ABigPictureIsAveragedDownByAWholeFactorAndASmallOneKept) {
  // 2048 / 512 gives a factor of 4, and the height follows it: 1000 / 4 = 250.
  Image big = solidImage(2048, 1000, 0, 0, 0);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) big.rgba[(static_cast<size_t>(y) * big.width + x) * 4] = (x % 2) ? 200 : 100;
  const Image s = shrinkToFit(big, 512);
  EXPECT_EQ(s.width, 512);
  EXPECT_EQ(s.height, 250);
  // Each result pixel covers four columns, two of 100 and two of 200: 600 / 4 = 150.
  EXPECT_EQ(s.pixel(10, 10)[0], 150);  // the average of the columns it covers
  const Image small = solidImage(300, 200, 1, 2, 3);
  EXPECT_EQ(shrinkToFit(small, 512).width, 300);
  // One pixel too wide already needs the next whole factor, 2. 513 / 2 rounds down to 256, so the
  // result can be well below the limit.
  EXPECT_EQ(shrinkToFit(solidImage(513, 10, 0, 0, 0), 512).width, 256);
}

}  // namespace
}  // namespace bp::test
