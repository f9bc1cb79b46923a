// A real mouse click, from an X server through SDL, Input and the UI to a bound operation: the
// windowed game runs on a virtual X screen (Xvfb) and xdotool clicks its button. Every wait is
// bounded, and both processes are stopped when the test ends, whatever its outcome.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A child process that is stopped (SIGTERM, then SIGKILL after 3 s) when this goes away.
class Child {
 public:
  // Starts `argv` with `env` added to this process's environment; `keepFd` stays open in it.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, int keepFd = -1) {
    // Everything is built before fork: the child only closes, duplicates and execs.
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    for (const auto& kv : env) envs.push_back(kv);  // later entries win in getenv
    std::vector<char*> a, e;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    for (const auto& s : envs) e.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr), e.push_back(nullptr);
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_ = fork();
    if (pid_ != 0) {
      close(devnull);
      return;
    }
    dup2(devnull, 0), dup2(devnull, 1), dup2(devnull, 2);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keepFd) close(fd);
    execvpe(a[0], a.data(), e.data());
    _exit(127);
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }
  void stop() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    for (auto end = Clock::now() + 3s; Clock::now() < end; std::this_thread::sleep_for(20ms))
      if (!running()) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Polls `done` every 50 ms until it holds or `limit` has passed.
bool waitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  for (auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(50ms))
    if (done()) return true;
  return done();
}

// Runs a short shell command under `timeout`; its standard output.
std::string capture(const std::string& cmd, int seconds = 10) {
  std::string out;
  FILE* p = popen(("timeout -k 2 " + std::to_string(seconds) + " " + cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  std::array<char, 256> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

bool onPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null").c_str()) == 0; }

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts Xvfb on a display it picks itself (-displayfd, so no guessing at free numbers) and
// returns that display (":N"), or "" when it did not come up within 10 s.
std::string startXvfb(std::unique_ptr<Child>& server) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  server = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                                            "0", "1024x768x24", "-nolisten", "tcp"},
                                   std::vector<std::string>{}, fds[1]);
  close(fds[1]);
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  for (auto end = Clock::now() + 10s; Clock::now() < end;) {
    if (poll(&pfd, 1, 100) <= 0) continue;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

TEST(XvfbClick, AMouseClickOnTheWindowsButtonRunsItsOperation) {
  ASSERT_TRUE(onPath("Xvfb") && onPath("xdotool"))
      << "this test needs Xvfb and xdotool (scripts/install-deps installs them)";
  const auto dir = std::filesystem::path(::testing::TempDir()) / "xvfb-click";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto log = dir / "run.log";

  std::unique_ptr<Child> server;
  const std::string display = startXvfb(server);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";

  // UiClick: a 200 x 100 button in the middle of the window, bound to the level manager's
  // TimeFailed, which logs "level lost: time is up".
  Child game({BAYPARK_BINARY, "--windowed", "640x480", "--dev", "--assets", BAYPARK_FIXTURES, "--scene", "UiClick",
              "--data-dir", dir.string(), "--log", log.string()},
             {"DISPLAY=" + display});
  ASSERT_TRUE(waitFor(20s, [&] { return readFile(log).find("scene UiClick") != std::string::npos; }))
      << "the game did not load its scene; log:\n" << readFile(log);
  const std::string xdo = "env DISPLAY=" + display + " xdotool ";
  std::string window;
  ASSERT_TRUE(waitFor(10s, [&] {
    std::istringstream ids(capture(xdo + "search --onlyvisible --pid " + std::to_string(game.pid()), 3));
    return static_cast<bool>(ids >> window);
  })) << "no visible window of the game";
  EXPECT_EQ(readFile(log).find("ui: click"), std::string::npos);  // nothing clicked it yet

  capture(xdo + "mousemove --window " + window + " 320 240 click 1");
  EXPECT_TRUE(waitFor(10s, [&] { return readFile(log).find("level lost: time is up") != std::string::npos; }))
      << "log:\n" << readFile(log);
  EXPECT_NE(readFile(log).find("ui: click 'GiveUp'"), std::string::npos);
  EXPECT_TRUE(game.running()) << "the game stopped by itself";

  game.stop();
  server->stop();
  std::filesystem::remove_all(dir);
}

}  // namespace
