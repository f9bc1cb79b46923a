// Files the store cannot use: damaged ones are set aside, unopenable ones and refused writes lose
// nothing that is still in memory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "tests/engine/store/temp_folder.h"

namespace bp {
namespace {

using test::readBytes;
using test::writeBytes;

// A real store file of many pages, closed cleanly (so it has no journal left).
void writeRealStore(const std::filesystem::path& file) {
  // This log is separate from the one a test inspects, so opening the store here adds no lines to
  // what the test counts.
  Log quiet;
  quiet.setEcho(false);
  auto store = Store::open(file, quiet);
  // There is no flush call: the 3000 entries reach the file when the store closes at the end of
  // the function. The store is declared after its log and so is destroyed before it.
  for (int i = 0; i < 3000; ++i) store->setInt("CarMinutes" + std::to_string(i), i);
}

class StoreDamageTest : public testing::Test {
 protected:
  StoreDamageTest() { log.setEcho(false); }

  // The files beside the store whose names start with "save.db.damaged-".
  std::vector<std::filesystem::path> asideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with("save.db.damaged-")) found.push_back(entry.path());
    // A directory iterator gives its entries in no set order. Sorting by name lets a test with two
    // copies say which one is which.
    std::sort(found.begin(), found.end());
    return found;
  }

  test::TempFolder folder;
  // Built from the folder, so it has to stay declared after it.
  std::filesystem::path file = folder / "save.db";
  Log log;
};

TEST_F(StoreDamageTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
  };
  // The cases share one path and run in turn. Each starts with the healthy store the previous one
  // left there, holding Coins and s0, and its function must leave a damaged file behind.
  const Case cases[] = {
      {"garbage bytes",
       [](const std::filesystem::path& file) {
         std::string junk;
         for (int i = 0; i < 600; ++i) junk += "not a database ";
         writeBytes(file, junk);
         writeBytes(file.string() + "-wal", "stale journal");  // must not confuse the new file
       }},
      {"truncated database",
       [](const std::filesystem::path& file) {
         writeRealStore(file);
         // The first half still starts with a valid header, so the damage shows only in the pages
         // that are gone.
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
       }},
      {"keys out of order (a check of the pages alone passes it, and writes then go astray)",
       [](const std::filesystem::path& file) {
         {
           // The inner block closes the store before the bytes are read, so both keys are in the
           // main file by then.
           Log quiet;
           quiet.setEcho(false);
           auto store = Store::open(file, quiet);
           store->setInt("KeyA", 1);
           store->setInt("KeyB", 2);
         }
         std::string bytes = readBytes(file);
         const auto a = bytes.find("KeyA"), b = bytes.find("KeyB");
         ASSERT_NE(a, std::string::npos);
         ASSERT_NE(b, std::string::npos);
         // Offset 3 is the last letter of each key. The swap turns the stored KeyA into KeyB and
         // the other way round; the length and the layout of the file stay the same, and only the
         // sort order is wrong.
         std::swap(bytes[a + 3], bytes[b + 3]);
         writeBytes(file, bytes);
       }},
      {"database header then garbage",
       [](const std::filesystem::path& file) {
         // The length is given because the text holds a zero byte: 15 characters and the zero make
         // 16. Without it the string would end before the zero.
         std::string bytes("SQLite format 3\0", 16);
         bytes += std::string(8192, '\x5a');
         writeBytes(file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies set aside by the case before would spoil the count of one below.
    for (const auto& old : asideFiles()) std::filesystem::remove(old);
    log.clear();
    c.damage(file);
    // Read before the store opens, since opening moves the file away and puts a new one in its
    // place.
    std::string damagedBytes = readBytes(file);

    {
      auto store = Store::open(file, log);
      std::vector<std::filesystem::path> aside = asideFiles();
      // Journal files may be set aside too, as with the stale one in the first case. Only the copy
      // of the main file is counted.
      std::erase_if(aside, [](const auto& p) { return p.string().ends_with("-wal") || p.string().ends_with("-shm"); });
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(log.count("store: " + file.string() + " is damaged; moved aside to " + aside[0].string() +
                          "; starting from an empty store"),
                1);
      EXPECT_EQ(readBytes(aside[0]), damagedBytes);
      EXPECT_TRUE(store->toJson().empty()) << store->toJson().dump();

      // The replacement has to be a working store: it takes values, flushes, and opens again below
      // without a word in the log.
      store->setInt("Coins", 1400);
      store->setFloat("s0", 0.5f);
      EXPECT_TRUE(store->flush());
    }
    log.clear();
    auto store = Store::open(file, log);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(store->toJson(), nlohmann::json({{"Coins", 1400}, {"s0", 0.5}}));
  }
}

TEST_F(StoreDamageTest, SecondDamageKeepsTheFirstCopy) {
  writeBytes(file, std::string(4096, 'a'));
  // The returned store is dropped at once, which closes it. Opening alone is enough to move the
  // damaged file aside.
  Store::open(file, log);
  writeBytes(file, std::string(4096, 'b'));
  Store::open(file, log);
  std::vector<std::filesystem::path> aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  // The two files have different contents, so this shows that the second copy did not replace the
  // first and that the names sort in the order the copies were made.
  EXPECT_EQ(readBytes(aside[0]), std::string(4096, 'a'));
  EXPECT_EQ(readBytes(aside[1]), std::string(4096, 'b'));
}

TEST_F(StoreDamageTest, MissingFoldersAreCreated) {
  auto deep = folder / "a" / "b" / "save.db";
  {
    auto store = Store::open(deep, log);
    store->setInt("Coins", 3);
  }
  EXPECT_EQ(Store::open(deep, log)->getInt("Coins"), 3);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(StoreDamageTest, UnopenableFileIsLeftAloneAndNothingInMemoryIsLost) {
  // A file where the store's folder should be: there is nothing to set aside, and no store.
  writeBytes(folder / "blocker", "not a folder");
  // The path runs through a regular file, so no folder can be created there and no database
  // opened.
  const auto unreachable = folder / "blocker" / "save.db";
  auto store = Store::open(unreachable, log);
  EXPECT_TRUE(log.contains("store: cannot open " + unreachable.string())) << log.lines().front();
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_EQ(readBytes(folder / "blocker"), "not a folder");

  store->setInt("Coins", 9);
  // Flushing twice shows that each refusal is reported to the caller while the log, checked below,
  // gets only one line.
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(store->getInt("Coins"), 9);
  EXPECT_TRUE(store->hasPendingChanges());
  int refusals = 0;
  for (const auto& line : log.lines()) refusals += line.starts_with("store: cannot write ");
  EXPECT_EQ(refusals, 1);
}

// Makes every write to a regular file past its first byte fail with EFBIG, as a full disk would.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops. By default SIGXFSZ ends the process; ignored, it
  // lets the write return an error instead.
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved_;
    // Only the soft limit changes. The hard limit stays as it was, so the destructor may raise the
    // soft one again without privileges.
    tight.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &tight);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_{};
};

TEST_F(StoreDamageTest, RefusedWriteKeepsChangesPendingAndLogsOnce) {
  auto store = Store::open(file, log);
  store->setInt("Coins", 1);
  // The file exists and holds Coins 1 before the limit applies, so what fails later is a write and
  // not the opening.
  ASSERT_TRUE(store->flush());
  // The results are carried out of the block and checked after it. Both start as true, so a flush
  // that did not fail cannot pass for one that did.
  bool first = true, second = true;
  {
    // No test output in here: it might be a file, and refused too.
    FileSizeLimit full;
    store->setInt("Coins", 2);
    store->setFloat("s0", 0.25f);
    first = store->flush();
    store->deleteKey("s0");
    store->setInt("cash", 50);
    // The changes of the refused flush are still waiting here, together with the deletion of s0
    // and the new key.
    second = store->flush();
  }
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  int refusals = 0;
  for (const auto& line : log.lines()) refusals += line.starts_with("store: cannot write " + file.string());
  EXPECT_EQ(refusals, 1) << testing::PrintToString(log.lines());
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_EQ(store->getInt("Coins"), 2);

  // The limit ended with the block, so one flush now writes everything still pending: Coins 2,
  // cash 50, and no s0.
  EXPECT_TRUE(store->flush());
  // Closes the first store, so that the next one reads the values from the file.
  store.reset();
  auto reopened = Store::open(file, log);
  EXPECT_EQ(reopened->toJson(), nlohmann::json({{"Coins", 2}, {"cash", 50}}));
}

}  // namespace
}  // namespace bp
