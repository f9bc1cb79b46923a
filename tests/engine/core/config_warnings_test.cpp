// A component's needed fields, checked when its scene loads.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/config_warnings.h"
#include "engine/core/scene_loader.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

class Gate : public Component {
  BP_COMPONENT(Gate)
 public:
  Ref<SceneObject> leaf;
  Ref<SceneObject> optionalSign;  // may stay empty
  std::vector<Ref<SceneObject>> lamps;
  float speed = 1;
  // Fields registered with needs() are the ones checked for being empty. Those registered with
  // field() load from JSON the same way but give no warning, which is why no case expects a line
  // about optionalSign or speed.
  static void describe(TypeBuilder& t) {
    t.needs("leaf", &Gate::leaf).field("optionalSign", &Gate::optionalSign).needs("lamps", &Gate::lamps)
        .field("speed", &Gate::speed);
  }
};

// Picks lines by the words " not set", so whatever else the engine logs does not disturb the
// comparison.
std::vector<std::string> warningsOf(Engine& e) {
  std::vector<std::string> out;
  for (const std::string& l : e.log().lines())
    if (l.find(" not set") != std::string::npos) out.push_back(l);
  return out;
}

TEST(ConfigWarnings, EachEmptyNeededFieldGivesOneLineNamingSceneObjectComponentAndField) {
  struct Case {
    const char* what;
    const char* gate;  // the Gate component's JSON fields
    // Lines are expected in the order describe() registers the fields. A wholly empty list gives
    // one line for the field, while a hole gives the zero-based index, as in lamps[1].
    std::vector<std::string> expected;
  } cases[] = {
      {"everything set", R"("leaf": "Leaf", "lamps": ["Leaf", "Leaf"])", {}},
      {"nothing set",
       "",
       {"Yard: Gate on 'Posts/Gate': leaf not set", "Yard: Gate on 'Posts/Gate': lamps not set"}},
      {"an explicit null and a hole in the list",
       R"("leaf": null, "lamps": ["Leaf", null])",
       {"Yard: Gate on 'Posts/Gate': leaf not set", "Yard: Gate on 'Posts/Gate': lamps[1] not set"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine for each case keeps the warnings of the one before out of the log.
    auto e = makeEngine();
    e->types().add<Gate>();
    // The comma is added only when there are fields to follow it, since JSON allows no trailing
    // comma.
    const std::string fields = *c.gate ? std::string(", ") + c.gate : "";
    const std::string text = R"({"objects": [{"name": "Leaf"}, {"name": "Posts", "children": [
        {"name": "Gate", "components": [{"type": "Gate")" + fields + R"(}]}]}]})";
    nlohmann::json doc;
    ASSERT_TRUE(parseSceneJson(text, "yard.json", doc).ok);
    ASSERT_TRUE(e->scenes().loadFromJson("Yard", doc, "yard.json").ok);
    EXPECT_EQ(warningsOf(*e), c.expected);
    // The check itself gives the same lines again, for a test to read.
    EXPECT_EQ(warnMissingFields(*e, e->scene()), c.expected);
  }
}

}  // namespace
}  // namespace bp::test
