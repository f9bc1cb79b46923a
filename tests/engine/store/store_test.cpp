/*
 * Writes values through the store's public calls, then reads them back from a second opening of
 * the same file. Most tests put each store in a block of its own, because leaving the block closes
 * it and writes what is pending. The timed flush is driven by clock values passed in by hand, so
 * no test sleeps. The last test runs a store with no file behind it.
 */
#include "engine/store/store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tests/engine/store/temp_folder.h"

namespace bp {
namespace {

// Floats are compared by their bits because NaN is not equal to itself and -0.0 equals 0.0, so ==
// would reject a good NaN and miss a lost sign.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class StoreTest : public testing::Test {
 protected:
  StoreTest() { log.setEcho(false); }
  // Serves for the first opening as well, when the file does not exist yet. The store is given the
  // fixture's log, so a test can check afterwards that nothing was reported.
  std::unique_ptr<Store> reopen() { return Store::open(file, log); }

  test::TempFolder folder;
  std::filesystem::path file = folder / "save.db";
  Log log;
};

struct IntCase {
  const char* key;
  int value;
};
struct FloatCase {
  const char* key;
  float value;
};

// Covers both ends of the int range, the empty key and a key with a non-ASCII letter.
const IntCase kInts[] = {
    {"Coins", 1400}, {"Zero", 0}, {"Negative", -7}, {"IntMin", INT_MIN}, {"IntMax", INT_MAX}, {"", 42},
    {"key with spaces and ü", 5},
};
// Mostly values that a detour through short decimal text or a careless conversion would change: a
// negative zero, the smallest denormal, both extremes, a third, infinity and NaN.
const FloatCase kFloats[] = {
    {"CarSeconds2", 20.4f},
    {"Negative float", -3.25f},
    {"Whole", 3.0f},
    {"NegativeZero", -0.0f},
    {"Tiny", std::numeric_limits<float>::denorm_min()},
    {"SmallestNormal", FLT_MIN},
    {"Huge", FLT_MAX},
    {"NegativeHuge", -FLT_MAX},
    {"Third", 1.0f / 3.0f},
    {"Infinity", std::numeric_limits<float>::infinity()},
    {"NaN", std::numeric_limits<float>::quiet_NaN()},
};

TEST_F(StoreTest, ValuesSurviveCloseAndReopenBitForBit) {
  {
    auto store = reopen();
    for (const auto& c : kInts) store->setInt(c.key, c.value);
    for (const auto& c : kFloats) store->setFloat(c.key, c.value);
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasPendingChanges());
  }
  {
    auto store = reopen();
    // The fallback of -1 is not among the values in either table, so a lost key cannot pass as a
    // stored one.
    for (const auto& c : kInts) EXPECT_EQ(store->getInt(c.key, -1), c.value) << c.key;
    for (const auto& c : kFloats) EXPECT_EQ(bits(store->getFloat(c.key, -1.0f)), bits(c.value)) << c.key;
    // Overwrites and deletions reach the file too; closing flushes without an explicit call.
    store->setInt("Coins", 15400);
    store->setFloat("CarSeconds2", 41.25f);
    store->deleteKey("Negative");
  }
  auto store = reopen();
  EXPECT_EQ(store->getInt("Coins"), 15400);
  EXPECT_EQ(store->getFloat("CarSeconds2"), 41.25f);
  EXPECT_FALSE(store->hasKey("Negative"));
  EXPECT_EQ(store->getInt("IntMin"), INT_MIN);
  EXPECT_FALSE(log.contains("store:")) << log.lines().front();
}

TEST_F(StoreTest, KeysAreCaseSensitive) {
  {
    auto store = reopen();
    store->setInt("Coins", 1);
    store->setInt("coins", 2);
    store->setInt("COINS", 3);
    store->setFloat("Choice", 2.0f);
  }
  auto store = reopen();
  EXPECT_EQ(store->getInt("Coins"), 1);
  EXPECT_EQ(store->getInt("coins"), 2);
  EXPECT_EQ(store->getInt("COINS"), 3);
  EXPECT_FALSE(store->hasKey("CoinS"));
  // Choice was stored and choice was not, so the lookup gives the fallback.
  EXPECT_EQ(store->getFloat("choice", -1.0f), -1.0f);
}

TEST_F(StoreTest, ReadingTheOtherTypeOrAnAbsentKeyGivesTheFallback) {
  {
    auto store = reopen();
    store->setInt("Sound", 1);
    store->setFloat("s0", 0.75f);
    // The two number types are not converted into each other: the stored int 1 reads as the
    // fallback 9.5, not as 1.0.
    EXPECT_EQ(store->getFloat("Sound", 9.5f), 9.5f);
    EXPECT_EQ(store->getInt("s0", 9), 9);
    EXPECT_EQ(store->getInt("Absent", 9), 9);
    EXPECT_EQ(store->getFloat("Absent", 9.5f), 9.5f);
    EXPECT_EQ(store->getInt("Absent"), 0);
    EXPECT_TRUE(store->hasKey("s0"));
    // The last write decides the type.
    store->setFloat("Sound", 0.5f);
  }
  auto store = reopen();
  // The int that was there before is gone from the file as well; a key holds one value of one
  // type.
  EXPECT_EQ(store->getInt("Sound", -1), -1);
  EXPECT_EQ(store->getFloat("Sound"), 0.5f);
  EXPECT_EQ(store->getInt("s0", 9), 9);
  EXPECT_EQ(store->getFloat("s0"), 0.75f);
}

TEST_F(StoreTest, DeleteAllReachesTheFile) {
  {
    auto store = reopen();
    for (int i = 0; i < 50; ++i) store->setInt("Level" + std::to_string(i), i);
    ASSERT_TRUE(store->flush());
    store->deleteAll();
    // The wipe shows in memory at once, while the file changes only at the flush below.
    EXPECT_EQ(store->getInt("Level3", -1), -1);
    EXPECT_TRUE(store->hasPendingChanges());
    ASSERT_TRUE(store->flush());
  }
  {
    auto store = reopen();
    EXPECT_TRUE(store->toJson().empty()) << store->toJson().dump();
    // Keys written after a wipe, in the same flush, are kept.
    store->setInt("Level3", 7);
    ASSERT_TRUE(store->flush());
    store->deleteAll();
    // The wipe and this key go out together when the store closes. FirstRun must outlast the wipe,
    // and the Level3 already in the file must not.
    store->setInt("FirstRun", 3);
  }
  auto store = reopen();
  EXPECT_EQ(store->toJson(), nlohmann::json({{"FirstRun", 3}}));
}

TEST_F(StoreTest, FlushIfDueWaitsForTheIntervalAndForChanges) {
  auto store = reopen();
  // Opens a second store on the same file while the first is still open, so it sees only what has
  // been flushed. A result of -1 means the key is not in the file.
  auto onDisk = [&](const char* key) { return Store::open(file, log)->getInt(key, -1); };

  store->flushIfDue(10.0);  // the clock starts at the first call
  store->setInt("A", 1);
  // Half a second after the clock started, less than the default interval.
  store->flushIfDue(10.5);
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_EQ(onDisk("A"), -1);
  // Exactly 1.0 after the start: reaching the interval is enough, it need not be passed.
  store->flushIfDue(11.0);
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(onDisk("A"), 1);

  store->setInt("A", 2);
  // Counted from the flush at 11.0, this is 0.9, so the change waits until 12.0.
  store->flushIfDue(11.9);
  EXPECT_TRUE(store->hasPendingChanges());
  store->flushIfDue(12.0);
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(onDisk("A"), 2);

  // Writing the value already held is no change.
  store->setInt("A", 2);
  EXPECT_FALSE(store->hasPendingChanges());

  // After a quiet spell a change goes out at the next call.
  store->flushIfDue(20.0);
  store->setInt("A", 3);
  store->flushIfDue(20.0);
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(onDisk("A"), 3);

  // An explicit flush restarts the interval from the next call.
  store->setInt("A", 4);
  EXPECT_TRUE(store->flush());
  store->setInt("A", 5);
  // The first call after the explicit flush only sets the clock to 30.0, although a change is
  // pending. With an interval of 0.25, the call at 30.2 is too early and the one at 30.25 is due.
  store->flushIfDue(30.0);
  store->flushIfDue(30.2, 0.25);
  EXPECT_TRUE(store->hasPendingChanges());
  store->flushIfDue(30.25, 0.25);
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(onDisk("A"), 5);
}

TEST_F(StoreTest, ToJsonHoldsEveryKeyWithItsType) {
  auto store = reopen();
  store->setInt("Coins", 1400);
  store->setInt("Negative", -2);
  store->setFloat("CarSeconds2", 20.4f);
  store->setFloat("Whole", 3.0f);
  store->setFloat("Gone", 1.0f);
  store->deleteKey("Gone");

  nlohmann::json j = store->toJson();
  // Keys come out sorted, as nlohmann's default object keeps them. The float prints as 20.4 and
  // not with the long tail it would have as a double, and 3.0 keeps its decimal point and so its
  // type.
  EXPECT_EQ(j.dump(), R"({"CarSeconds2":20.4,"Coins":1400,"Negative":-2,"Whole":3.0})");
  EXPECT_TRUE(j["Coins"].is_number_integer());
  EXPECT_TRUE(j["Whole"].is_number_float());
  EXPECT_EQ(j["CarSeconds2"].get<float>(), 20.4f);
}

TEST(StoreInMemory, WorksWithoutAFile) {
  Log log;
  log.setEcho(false);
  auto store = Store::inMemory(log);
  EXPECT_TRUE(store->file().empty());
  store->setInt("Coins", 5);
  store->setFloat("s1", 0.5f);
  EXPECT_TRUE(store->hasPendingChanges());
  // With no file to write, a flush still succeeds and clears the pending state.
  EXPECT_TRUE(store->flush());
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(store->getInt("Coins"), 5);
  store->deleteAll();
  EXPECT_TRUE(store->flush());
  EXPECT_TRUE(store->toJson().empty());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace bp
