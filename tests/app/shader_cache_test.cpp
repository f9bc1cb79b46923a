// The rendered game keeps what the GL driver compiled under its data dir: a second start of the
// same level finds all of it there and adds nothing, so it compiles nothing again. (A returning
// player's start is mostly this; a driver that names its cached code differently from one run to
// the next, or loses writes at exit, pays the whole compile at every start.) It also keeps a
// record of the first frame's draw states, which a second start draws ahead on the GL worker:
// the main thread then meets no state new to the driver, and the picture is the same.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Starts the rendered game on a level of "GamePlay" for a few frames with `dataDir` (level 5: many
// draw states, batches among them); its exit status and log. The driver's cache goes where the
// game puts it, as for a player. With `screenshot`, the last frame is written there.
int startLevel(const fs::path& dataDir, std::string& log, const fs::path& screenshot = {}) {
  const std::string shot = screenshot.empty() ? "" : " --screenshot " + screenshot.string() + " --screenshot-frame 2";
  const std::string cmd = "env -u MESA_SHADER_CACHE_DIR " + std::string(BAYPARK_BINARY) +
                          " --scene GamePlay --set Currentlevel=5 --set Loaded=3 --set ControlChosen=3 --no-ads"
                          " --windowed 320x180 --frames 3" + shot + " --data-dir " + dataDir.string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) log.append(buf.data(), n);
  const int st = pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Every file the driver and the game keep under the data dir's shader cache, but the driver's
// size index, which it rewrites at every start.
std::set<std::string> cachedFiles(const fs::path& dataDir) {
  std::set<std::string> out;
  const fs::path root = dataDir / "shader-cache";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().filename() != "index") out.insert(fs::relative(it->path(), root).string());
  return out;
}

std::string bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// From the log's "first frame: N draw states drawn ahead, M new": N and M.
std::optional<std::pair<int, int>> drawnAhead(const std::string& log) {
  std::smatch m;
  if (!std::regex_search(log, m, std::regex(R"(first frame: (\d+) draw states drawn ahead, (\d+) new)"))) return std::nullopt;
  return std::pair{std::stoi(m[1]), std::stoi(m[2])};
}

TEST(ShaderCache, ASecondStartOfALevelFindsEverythingTheFirstCompiled) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("shader-cache-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string log;
  ASSERT_EQ(startLevel(dir, log), 0) << log;
  if (log.find("first frame presented") == std::string::npos) {
    fs::remove_all(dir);
    GTEST_SKIP() << "no GL ES 3 context here: " << log;
  }
  const std::set<std::string> first = cachedFiles(dir);
  ASSERT_FALSE(first.empty()) << "nothing cached under " << (dir / "shader-cache");

  std::string again;
  ASSERT_EQ(startLevel(dir, again), 0) << again;
  const std::set<std::string> second = cachedFiles(dir);
  for (const std::string& f : second) EXPECT_TRUE(first.count(f)) << "compiled again at the second start: " << f;
  fs::remove_all(dir);
}

TEST(ShaderCache, ASecondStartDrawsEveryStateOfTheFirstFrameAheadAndTheSamePicture) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("first-frame-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path data = dir / "data";
  std::string log;
  ASSERT_EQ(startLevel(data, log, dir / "first.png"), 0) << log;
  if (log.find("first frame presented") == std::string::npos) {
    fs::remove_all(dir);
    GTEST_SKIP() << "no GL ES 3 context here: " << log;
  }
  // Nothing to draw ahead from at the first start: every state is new.
  const auto first = drawnAhead(log);
  ASSERT_TRUE(first) << log;
  EXPECT_EQ(first->first, 0);
  EXPECT_GT(first->second, 0);
  const std::string picture = bytes(dir / "first.png");
  ASSERT_FALSE(picture.empty());
  const fs::path record = data / "shader-cache" / "first-frame";
  ASSERT_TRUE(fs::exists(record));

  std::string again;
  ASSERT_EQ(startLevel(data, again, dir / "second.png"), 0) << again;
  const auto second = drawnAhead(again);
  ASSERT_TRUE(second) << again;
  EXPECT_EQ(second->first, first->second);
  EXPECT_EQ(second->second, 0) << "the main thread met states the worker had not drawn";
  EXPECT_TRUE(bytes(dir / "second.png") == picture) << "the second start drew another picture";

  // A damaged record is no worse than none: the same picture, and a sound record again after.
  const std::string kept = bytes(record);
  struct Damage {
    const char* what;
    std::string text;
  };
  const Damage damages[] = {
      {"cut in the middle of a line", kept.substr(0, kept.size() / 2)},
      {"garbled values", std::regex_replace(kept, std::regex(" 8 8 8 8 "), " 8 9 8 8 ")},
      {"another driver's", std::regex_replace(kept, std::regex("driver [0-9a-f]+"), "driver 0000000000000001")},
      {"not a record", std::string(300, '\xff')},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::ofstream(record, std::ios::binary | std::ios::trunc) << d.text;
    std::string damaged;
    ASSERT_EQ(startLevel(data, damaged, dir / "damaged.png"), 0) << damaged;
    EXPECT_TRUE(bytes(dir / "damaged.png") == picture) << "a damaged record changed the picture";
    const auto drawn = drawnAhead(damaged);
    ASSERT_TRUE(drawn) << damaged;
    EXPECT_LT(drawn->first, first->second);
    EXPECT_EQ(bytes(record), kept) << "the record was not written again whole";
  }
  fs::remove_all(dir);
}

}  // namespace
