// A process killed while it saves leaves a readable store holding every flush it finished.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "tests/engine/store/temp_folder.h"

namespace bp {
namespace {

std::string stepKey(int i) { return "Step" + std::to_string(i); }
std::string secondsKey(int i) { return "Seconds" + std::to_string(i % 40); }

// Runs in the child: writes and flushes forever, reporting each finished flush through `out`.
[[noreturn]] void saveForever(const std::filesystem::path& file, int out) {
  Log log;
  log.setEcho(false);
  auto store = Store::open(file, log);
  for (int32_t i = store->getInt("Counter") + 1;; ++i) {
    store->setInt("Counter", i);
    store->setInt(stepKey(i), i);
    store->setFloat(secondsKey(i), static_cast<float>(i) + 0.5f);
    if (!store->flush()) _exit(2);
    if (write(out, &i, sizeof i) != sizeof i) _exit(3);
  }
}

// Starts a saving child, kills it after `flushes` reported flushes and returns everything it reported.
std::vector<int32_t> killWhileSaving(const std::filesystem::path& file, int flushes) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    saveForever(file, fds[1]);
  }
  close(fds[1]);
  std::vector<int32_t> reported;
  int32_t value = 0;
  bool killed = false;
  while (read(fds[0], &value, sizeof value) == sizeof value) {
    reported.push_back(value);
    if (!killed && static_cast<int>(reported.size()) >= flushes) {
      kill(pid, SIGKILL);  // the child is already inside its next flush, or about to be
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  return reported;
}

TEST(StoreCrash, KilledWriterLeavesEveryReportedFlush) {
  test::TempFolder folder;
  auto file = folder / "save.db";
  // Each round starts from what the killed round before it left behind.
  for (int flushes : {1, 25, 200}) {
    SCOPED_TRACE("killed after " + std::to_string(flushes) + " flushes");
    std::vector<int32_t> reported = killWhileSaving(file, flushes);
    ASSERT_GE(static_cast<int>(reported.size()), flushes);

    Log log;
    log.setEcho(false);
    auto store = Store::open(file, log);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    int32_t counter = store->getInt("Counter");
    EXPECT_GE(counter, reported.back());
    for (int32_t i : reported) EXPECT_EQ(store->getInt(stepKey(i)), i);
    // Every step is whole: the flush that wrote Counter also wrote its step and its float.
    EXPECT_EQ(store->getInt(stepKey(counter)), counter);
    EXPECT_FALSE(store->hasKey(stepKey(counter + 1)));
    EXPECT_EQ(store->getFloat(secondsKey(counter)), static_cast<float>(counter) + 0.5f);
  }
}

}  // namespace
}  // namespace bp
