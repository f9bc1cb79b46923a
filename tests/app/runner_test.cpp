// The headless runner, started as the player or CI would start it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

// Runs the game; `stdoutOnly` keeps the log (stderr) out of what is read.
Outcome run(const std::string& args, bool stdoutOnly = false) {
  const std::string cmd = std::string(BAYPARK_BINARY) + " " + args + (stdoutOnly ? " 2>/dev/null" : " 2>&1");
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("runner-" + std::to_string(::getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string common() const {
    return "--headless --assets " + std::string(BAYPARK_FIXTURES) + " --data-dir " + dir.string();
  }
  std::filesystem::path dir;
};

TEST_F(Runner, HelpListsEveryOption) {
  Outcome r = run("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* opt : {"--headless", "--scene", "--frames", "--dt", "--set", "--data-dir",
                          "--dump-store", "--log", "--help"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST_F(Runner, SeedsTheStoreRunsFramesAndDumpsTheStore) {
  Outcome r = run(common() + " --scene FixtureB --frames 5 --set Coins=14 --set CarSeconds2=20.4 --dump-store --log " +
              (dir / "log.txt").string(), true);
  ASSERT_EQ(r.status, 0) << r.out;
  auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["Coins"], 14);
  EXPECT_FLOAT_EQ(doc["CarSeconds2"].get<float>(), 20.4f);
  std::ifstream log(dir / "log.txt");
  std::stringstream ss;
  ss << log.rdbuf();
  EXPECT_NE(ss.str().find("scene FixtureB\n"), std::string::npos);

  // The store persists in the data folder: a second run sees the first run's values.
  Outcome again = run(common() + " --scene FixtureB --frames 1 --dump-store", true);
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(nlohmann::json::parse(again.out)["Coins"], 14);
}

TEST_F(Runner, BadInputExitsNonZeroWithAClearMessage) {
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--frames", 2, "--frames needs a value"},
      {"--frames -3", 2, "--frames needs a whole number"},
      {"--set Coins", 2, "--set needs KEY=VALUE"},
      {common() + " --set Coins=lots --frames 1", 2, "is not a 32-bit integer"},
      {"--bogus", 2, "unknown option '--bogus'"},
      {common() + " --scene NoSuchScene --frames 1", 1, "no scene named 'NoSuchScene'"},
  };
  for (const auto& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
}

// Without --frames a headless run goes on until the script's quit, past any fixed count; a
// script line the run would never reach is an error before the first frame, never dropped.
TEST_F(Runner, HeadlessRunsUntilTheScriptsQuitAndRefusesLinesItWouldNeverReach) {
  auto script = [&](const std::string& name, const std::string& text) {
    const auto file = dir / name;
    std::ofstream(file) << text;
    return file.string();
  };
  // Frame 900 runs: its tap of a missing element is logged and fails the run.
  const std::string late = script("late.script", "at 900 tap NoSuchElement\nat 901 quit\n");
  Outcome r = run(common() + " --scene FixtureB --script " + late);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("script line 1: no UI element 'NoSuchElement'"), std::string::npos) << r.out;

  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"", "--headless needs --frames N, or a --script that ends with quit"},
      {" --script " + script("noquit.script", "at 3 key a down\n"),
       "--headless needs --frames N, or a --script that ends with quit"},
      {" --frames 5 --script " + script("past.script", "at 2 key a down\nat 5 key a up\n"),
       "past.script:2: frame 5 comes after the run's last frame (--frames 5)"},
      {" --script " + script("afterquit.script", "at 10 quit\nat 11 key a up\n"),
       "afterquit.script:2: frame 11 comes after the script's quit at frame 10"},
  };
  for (const Case& c : cases) {
    Outcome bad = run(common() + " --scene FixtureB" + c.args);
    EXPECT_EQ(bad.status, 2) << c.args << "\n" << bad.out;
    EXPECT_NE(bad.out.find(c.message), std::string::npos) << c.args << "\n" << bad.out;
  }
  // The frame of the quit itself still runs its other lines.
  Outcome same = run(common() + " --scene FixtureB --script " + script("same.script", "at 4 quit\nat 4 key a down\n"));
  EXPECT_EQ(same.status, 0) << same.out;
}

}  // namespace
