// The list type the scene generators take their lists as: a list written in braces keeps its
// length under every compiler, so a generator makes the same scene whichever built it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tools/scene_json.h"

namespace {

// The way a generator takes a list: a parameter of the list type, called with braces.
Json childrenOf(JsonList children) { return std::move(children).json(); }

TEST(JsonList, OneItemInBracesIsAListOfThatItem) {
  const Json object = {{"name", "Back"}, {"components", Json::array()}};
  const std::vector<Json> items = {object, Json::array({1, 2}), Json::array(), Json("Menu/Play"), Json(3)};
  for (const Json& item : items) {
    const Json list = childrenOf({item});
    ASSERT_TRUE(list.is_array()) << item.dump();
    ASSERT_EQ(list.size(), 1u) << item.dump();
    EXPECT_EQ(list[0], item);
  }
}

TEST(JsonList, ItemsInBracesKeepTheirOrder) {
  const Json a = {{"name", "A"}}, b = {{"name", "B"}};
  EXPECT_EQ(childrenOf({a, b}), Json::array({a, b}));
  EXPECT_EQ(childrenOf({}), Json::array());
  // An object written in braces inside the list is one item, not a list of its pairs.
  EXPECT_EQ(childrenOf({{{"type", "Canvas"}, {"sortingOrder", 10}}}),
            Json::array({{{"type", "Canvas"}, {"sortingOrder", 10}}}));
}

TEST(JsonList, AListPassesAsItIsAndAnythingElseIsRefused) {
  const Json list = Json::array({{{"name", "A"}}, {{"name", "B"}}});
  EXPECT_EQ(childrenOf(list), list);
  EXPECT_TRUE(JsonList(Json::array()).empty());
  EXPECT_THROW(JsonList(Json{{"name", "A"}}), std::logic_error);
  EXPECT_THROW(JsonList(Json("A")), std::logic_error);
}

}  // namespace
