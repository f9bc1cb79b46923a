// The two halves of scripts/kill-test.
//
//   kill_target run DIR     a headless game (the real engine, a real scene) saving to DIR for ever:
//                           every frame changes the store as play would, and each finished flush
//                           is reported on stdout as "flushed COUNTER SECONDS" (wall clock).
//   kill_target check DIR LOG KILLED
//                           after the game was killed at wall-clock second KILLED: the store opens
//                           cleanly, passes SQLite's integrity check and holds, whole, the state of
//                           some frame no older than the last flush reported a second before the kill.

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/store/store.h"

namespace {

constexpr int kBestSlots = 20;

std::string bestKey(int slot) { return "KillBest" + std::to_string(slot); }

// The store as it is after frame `c` of a run that started from counter 0.
void writeFrame(bp::Store& store, int c) {
  store.setInt("KillCounter", c);
  store.setInt("Coins", c * 10);
  store.setFloat(bestKey(c % kBestSlots), static_cast<float>(c) + 0.5f);
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int run(const std::filesystem::path& dir) {
  bp::RuntimeConfig rc;
  rc.assetRoots = bp::defaultAssetRoots();
  rc.storeFile = dir / "saved-state.db";
  rc.echoLog = false;
  rc.headless = true;
  auto engine = bp::createEngine(rc);
  if (!engine->scenes().loadNow("MainMenu")) return 2;
  bp::Store& store = bp::storeOf(*engine);
  // Each run goes on from what the killed one before it left.
  for (int c = store.getInt("KillCounter") + 1;; ++c) {
    writeFrame(store, c);
    // A scene change now and then: the store flushes when a scene goes.
    if (c % 500 == 0) engine->scenes().load("MainMenu");
    engine->frame(1.0 / 60.0);
    if (!store.hasPendingChanges()) {
      char line[96];
      int n = std::snprintf(line, sizeof line, "flushed %d %.6f\n", c, wallSeconds());
      if (write(1, line, static_cast<size_t>(n)) != n) return 3;
    }
  }
}

int fail(const std::string& why) {
  std::printf("FAIL %s\n", why.c_str());
  return 1;
}

int check(const std::filesystem::path& dir, const std::string& logFile, double killed) {
  const auto file = dir / "saved-state.db";
  // The newest flush reported at least a second before the kill must be there.
  int required = 0;
  {
    std::ifstream in(logFile);
    std::string word;
    int c = 0;
    double t = 0;
    while (in >> word >> c >> t)
      if (word == "flushed" && t <= killed - 1.0) required = std::max(required, c);
  }
  if (std::filesystem::exists(file)) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    if (result != "ok") return fail("integrity_check: " + (result.empty() ? "cannot run" : result));
  } else if (required > 0) {
    return fail("no store file");
  }

  bp::Log log;
  log.setEcho(false);
  auto store = bp::Store::open(file, log);
  if (!log.lines().empty()) return fail("opening logged: " + log.lines().front());
  const int c = store->getInt("KillCounter");
  if (c < required) return fail("holds frame " + std::to_string(c) + ", flushed " + std::to_string(required) + " a second before");
  // Whole: every key as that one frame left it.
  if (store->getInt("Coins") != c * 10) return fail("Coins of another frame than " + std::to_string(c));
  for (int slot = 0; slot < kBestSlots; ++slot) {
    int last = c - ((c - slot) % kBestSlots + kBestSlots) % kBestSlots;  // newest frame <= c in this slot
    const bool written = last >= 1 && c >= 1;
    if (written && store->getFloat(bestKey(slot), -1.0f) != static_cast<float>(last) + 0.5f)
      return fail(bestKey(slot) + " is not frame " + std::to_string(last) + "'s");
  }
  std::printf("ok %d %d\n", c, required);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "run" && argc == 3) return run(argv[2]);
  if (mode == "check" && argc == 5) return check(argv[2], argv[3], std::atof(argv[4]));
  std::fprintf(stderr, "usage: kill_target run DIR | kill_target check DIR LOG KILLED\n");
  return 2;
}
