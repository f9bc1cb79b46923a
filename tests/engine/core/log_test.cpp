// The log keeps only its most recent lines in memory, however long the game runs.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace bp::test {
namespace {

TEST(Log, KeepsTheMostRecentLinesOldestFirst) {
  Log log;
  log.setEcho(false);
  const size_t written = Log::kMemoryLines * 3 + 7;
  for (size_t i = 0; i < written; ++i) log.write("line " + std::to_string(i));
  ASSERT_EQ(log.lines().size(), Log::kMemoryLines);
  EXPECT_EQ(log.lines().front(), "line " + std::to_string(written - Log::kMemoryLines));
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(written - 1));
  EXPECT_EQ(log.count("line 0"), 0);
  EXPECT_EQ(log.count("line " + std::to_string(written - 1)), 1);
}

TEST(Log, AMessageOfSeveralLinesKeepsEachAndStillStaysWithinTheBound) {
  Log log;
  log.setEcho(false);
  for (size_t i = 0; i < Log::kMemoryLines; ++i) log.write("a\nb");
  log.write("first\nsecond\nthird");
  ASSERT_EQ(log.lines().size(), Log::kMemoryLines);
  EXPECT_EQ(log.lines()[log.lines().size() - 3], "first");
  EXPECT_EQ(log.lines().back(), "third");
  EXPECT_EQ(log.lines()[log.lines().size() - 4], "b");
  // 2N + 3 lines went in and the last N stay: the first kept is the (N + 3)th, a "b" (N is even).
  static_assert(Log::kMemoryLines % 2 == 0);
  EXPECT_EQ(log.lines().front(), "b");
}

}  // namespace
}  // namespace bp::test
