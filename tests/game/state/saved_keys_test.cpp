/*
 * Pins down the saved-key table: the text each key produces, whether a key reads and writes a
 * float or an int, the numbers used as flags, and counters that stop at the int limits. Most tests
 * use an in-memory store or none at all. The last one reads the game's source files as text and
 * fails if code outside the state directory touches the store by itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <regex>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

TEST(SavedKeys, CompositeKeysAreTextThenDecimalDigits) {
  // The number normally follows the text, but ring keys start with one, so ring(1, 2) gives
  // "1Ring2".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {keys::minutes(VehicleType::Bus, 12).name, "BusMinutes12"},
      {keys::seconds(VehicleType::Bus, 12).name, "BusSeconds12"},
      {keys::levelNum(VehicleType::Truck).name, "TruckLevelNum"},
      {keys::levelId(VehicleType::Car).name, "CarLevelID"},
      {keys::garageId(VehicleType::Bus).name, "BusID"},
      {keys::color(VehicleType::Car, 3).name, "CarColor3"},
      {keys::truck(4).name, "Truck4"},
      {keys::owned("Bus2").name, "Bus2"},
      {keys::ring(1, 2).name, "1Ring2"},
      {keys::ringId(1).name, "1RingID"},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

TEST(SavedKeys, TheKeysTypePicksTheStoresSide) {
  Log log;
  auto store = Store::inMemory(log);
  keys::set(*store, keys::minutes(VehicleType::Car, 2), 1.5f);
  keys::set(*store, keys::Coins, 7);
  EXPECT_EQ(store->toJson(), (nlohmann::json{{"CarMinutes2", 1.5}, {"Coins", 7}}));
  EXPECT_FLOAT_EQ(keys::get(*store, keys::minutes(VehicleType::Car, 2)), 1.5f);
  EXPECT_EQ(keys::get(*store, keys::Coins), 7);
  // Absent keys read as the game's default, 0, and so does every key without a store.
  EXPECT_EQ(keys::get(*store, keys::Cash), 0);
  // The pointer overloads accept null, so callers need not check for a store first.
  const Store* none = nullptr;
  EXPECT_EQ(keys::get(none, keys::Coins), 0);
  keys::set(static_cast<Store*>(nullptr), keys::Coins, 5);  // no store: nothing happens
}

// These numbers are written into players' saves. Changing one would make existing saves read
// differently, and 1 does not count as yes.
TEST(SavedKeys, FlagValuesAreTheSavedFormat) {
  EXPECT_EQ(keys::Yes, 3);
  EXPECT_EQ(keys::No, 0);
  EXPECT_TRUE(keys::isYes(3));
  for (int v : {0, 1, 2, 4, -3}) EXPECT_FALSE(keys::isYes(v)) << v;
  EXPECT_EQ(keys::SoundOn, 1);
  EXPECT_EQ(keys::SoundOff, 0);
  EXPECT_EQ(keys::LoadedReloaded, 3);
  EXPECT_EQ(keys::LoadedDone, 7);
  EXPECT_EQ(keys::RewardGranted, 1);
  EXPECT_EQ(keys::RewardFailed, 2);
}

TEST(SavedKeys, CountersSaturateInsteadOfWrapping) {
  struct Case {
    int start, delta, expected;
  };
  // Covers both limits, landing exactly on one, and an ordinary sum. INT_MIN + 5 - 100 would wrap
  // to a large positive number and must give INT_MIN. INT_MIN as the delta matters because it has
  // no positive counterpart in an int.
  const Case cases[] = {
      {INT_MAX, 3, INT_MAX},         {INT_MAX - 1, 1, INT_MAX},  {INT_MAX, 14000, INT_MAX},
      {INT_MIN, -1, INT_MIN},        {INT_MIN + 5, -100, INT_MIN}, {10, -3, 7},
      {INT_MAX, -1, INT_MAX - 1},    {0, INT_MIN, INT_MIN},       {-1, INT_MIN, INT_MIN},
  };
  Log log;
  auto store = Store::inMemory(log);
  for (const Case& c : cases) {
    keys::set(*store, keys::Coins, c.start);
    EXPECT_EQ(keys::add(*store, keys::Coins, c.delta), c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(keys::get(*store, keys::Coins), c.expected);
    EXPECT_EQ(saturatingAdd(c.start, c.delta), c.expected);
  }
  EXPECT_EQ(saturatingSub(INT_MIN, 1), INT_MIN);
  // Subtracting -1 is adding 1, so this one runs into the upper limit.
  EXPECT_EQ(saturatingSub(INT_MAX, -1), INT_MAX);
  EXPECT_EQ(saturatingSub(5, 7), -2);
}

// Saved-key text lives only in game/state: every other game source goes through keys::.
TEST(SavedKeys, NoBareKeyTextOutsideTheKeyTable) {
  // Matches a store call whose first argument is a string literal. Spaces around the parenthesis
  // are allowed.
  const std::regex storeCall(R"((getInt|setInt|getFloat|setFloat|hasKey|deleteKey)\s*\(\s*")");
  const std::filesystem::path game = std::filesystem::path(sourceDir()) / "game";
  int scanned = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    // Tests just the directory that directly holds the file, so a folder nested below state would
    // be scanned.
    if (entry.path().parent_path().filename() == "state") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++scanned;
    EXPECT_FALSE(std::regex_search(text, storeCall)) << entry.path() << " names a saved key itself";
    // Every store access outside game/state goes through the typed keys.
    EXPECT_EQ(text.find("->getInt("), std::string::npos) << entry.path();
    // A plain text search, so a mention in a comment or a string fails too.
    EXPECT_EQ(text.find(".getInt("), std::string::npos) << entry.path();
    EXPECT_EQ(text.find("->setInt("), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(".setInt("), std::string::npos) << entry.path();
    EXPECT_EQ(text.find("->getFloat("), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(".getFloat("), std::string::npos) << entry.path();
    EXPECT_EQ(text.find("->setFloat("), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(".setFloat("), std::string::npos) << entry.path();
  }
  // Without this the test would pass on a tree with no sources to scan.
  EXPECT_GT(scanned, 0) << "no game sources found under " << game;
}

}  // namespace
}  // namespace bp::test
