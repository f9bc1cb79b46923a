// The rendered game keeps what the GL driver compiled under its data dir: a second start of the
// same level finds all of it there and adds nothing, so it compiles nothing again. (A returning
// player's start is mostly this; a driver that names its cached code differently from one run to
// the next, or loses writes at exit, pays the whole compile at every start.)

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Starts the rendered game on a level of "GamePlay" for a few frames with `dataDir` (level 5: many
// draw states, batches among them); its exit status and log. The driver's cache goes where the
// game puts it, as for a player.
int startLevel(const fs::path& dataDir, std::string& log) {
  const std::string cmd = "env -u MESA_SHADER_CACHE_DIR " + std::string(BAYPARK_BINARY) +
                          " --scene GamePlay --set Currentlevel=5 --set Loaded=3 --set ControlChosen=3 --no-ads"
                          " --windowed 320x180 --frames 3 --data-dir " + dataDir.string() + " 2>&1";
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

}  // namespace
