// Numbers beyond the scene bounds and scenes beyond the caps fail to load, with the file, object
// and field named, and leave nothing behind.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/scene_caps.h"
#include "engine/core/value_limits.h"
#include "tests/engine/core/probe_components.h"
#include "tests/support/test_engine.h"

namespace bp::test {
namespace {

// Stands in for a collider shape.
class Part : public Component {
  BP_COMPONENT(Part)
 public:
  static void describe(TypeBuilder&) {}
};

class SceneBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = makeEngine();
    engine->types().add<Probe>();
    engine->types().add<Part>();
    // Probe plays the body and Part its colliders.
    engine->types().setLoadRole("Probe", TypeInfo::LoadRole::Body);
    engine->types().setLoadRole("Part", TypeInfo::LoadRole::Collider);
  }
  // Returns the parse error if the text is refused there, otherwise the error of the load. An
  // empty string means that both steps succeeded.
  std::string loadError(const std::string& text) {
    nlohmann::json doc;
    auto r = parseSceneJson(text, "bad.json", doc);
    if (!r) return r.error;
    return engine->scenes().loadFromJson("Bad", doc, "bad.json").error;
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneBounds, HugeOrEndlessNumbersAreRefusedWithWhereTheyAre) {
  struct Case {
    const char* object;
    const char* where;
  };
  // 1.8e19 fits a float but lies beyond the scene bound, while 1e39 is above the largest float
  // (about 3.4e38) and 1e300 fits only a double. Errors in component fields name the component and
  // field, those in a position, rotation or scale name just the object, and a child is given by
  // its path, as in C/D.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Probe", "speed": 1.8e19}]})", "object 'A': Probe.speed: number out of range"},
      {R"({"name": "A", "components": [{"type": "Probe", "speed": -1e39}]})", "object 'A': Probe.speed: number out of range"},
      {R"({"name": "A", "components": [{"type": "Probe", "offset": [0, 1e300, 0]}]})", "object 'A': Probe.offset: number out of range"},
      {R"({"name": "A", "components": [{"type": "Probe", "tint": [1, 1e39, 0]}]})", "object 'A': Probe.tint: expected a colour"},
      {R"({"name": "B", "position": [1e8, 0, 0]})", "object 'B': number out of range"},
      {R"({"name": "B", "scale": [1, 1, 2e7]})", "object 'B': number out of range"},
      {R"({"name": "C", "children": [{"name": "D", "rotation": [0, 1e30, 0]}]})", "object 'C/D': number out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string error = loadError(std::string(R"({"objects": [)") + c.object + "]}");
    EXPECT_NE(error.find(std::string("bad.json: ") + c.where), std::string::npos) << error;
    // The load must fail as a whole: even an object that was fine, such as C above the faulty D,
    // may not stay in the scene.
    EXPECT_TRUE(engine->scene().objects().empty());
  }
  // The bounds themselves are fine.
  EXPECT_EQ(loadError(R"({"objects": [{"name": "A", "position": [1e7, -1e7, 0.5],
      "components": [{"type": "Probe", "speed": -1e7}]}]})"), "");
}

TEST_F(SceneBounds, TooManyObjectsOrCopiesFailTheLoad) {
  // One object past the cap, as a flat list and as copies of a template.
  nlohmann::json many = {{"objects", nlohmann::json::array()}};
  // The <= makes one object more than the cap. The message expected below spells the cap out as
  // 20000, so a change to the constant needs a change to the text as well.
  for (size_t i = 0; i <= scene_limits::kMaxObjects; ++i) many["objects"].push_back({{"name", "O"}});
  std::string error = engine->scenes().loadFromJson("Many", many, "many.json").error;
  EXPECT_NE(error.find("many.json: object 'O': the scene would hold more than 20000 objects"), std::string::npos)
      << error;
  EXPECT_TRUE(engine->scene().objects().empty());

  nlohmann::json copies = {{"objects", nlohmann::json::array()}};
  // Again one past the cap: 1001 copies against a limit of 1000.
  for (int i = 0; i <= scene_limits::kMaxCopiesPerTemplate; ++i)
    copies["objects"].push_back({{"name", "Crate" + std::to_string(i)}, {"template", "TestCrate"}});
  error = engine->scenes().loadFromJson("Copies", copies, "copies.json").error;
  EXPECT_NE(error.find("copies.json: object '': template 'TestCrate' placed more than 1000 times"), std::string::npos)
      << error;
  EXPECT_TRUE(engine->scene().objects().empty());

  // Dropping the last entry leaves exactly 1000 copies, which must load, so the cap itself is
  // still allowed.
  copies["objects"].erase(copies["objects"].size() - 1);
  EXPECT_EQ(engine->scenes().loadFromJson("Copies", copies, "copies.json").error, "");
}

TEST_F(SceneBounds, ABodyWithTooManyCollidersFailsTheLoad) {
  // Colliders on the body's object and on its children count alike.
  auto body = [](int onBody, int onChildren) {
    // The explicit array() call matters with nlohmann's brace syntax, which turns a list made up
    // of pairs with a string first into an object.
    nlohmann::json parts = nlohmann::json::array({{{"type", "Probe"}}});
    for (int i = 0; i < onBody; ++i) parts.push_back({{"type", "Part"}});
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < onChildren; ++i)
      children.push_back({{"name", "Piece"}, {"components", nlohmann::json::array({{{"type", "Part"}}})}});
    return nlohmann::json{{"objects", nlohmann::json::array({{{"name", "Truck"}, {"components", parts}, {"children", children}}})}};
  };
  // 40 + 25 = 65 colliders, one past the limit of 64. The error names a child, Truck/Piece, as the
  // place of the surplus collider, and Truck as the owner of the body.
  std::string error = engine->scenes().loadFromJson("Parts", body(40, 25), "parts.json").error;
  EXPECT_NE(error.find("parts.json: object 'Truck/Piece': Part: the body on 'Truck' would have more than 64 colliders"),
            std::string::npos)
      << error;
  EXPECT_TRUE(engine->scene().objects().empty());
  // 40 + 24 = 64 is exactly the limit and loads.
  EXPECT_EQ(engine->scenes().loadFromJson("Parts", body(40, 24), "parts.json").error, "");
  // Colliders with no body above them are not a body's.
  nlohmann::json loose = {{"objects", nlohmann::json::array()}};
  // 100 colliders would be too many for one body, but with no Probe above them the limit does not
  // apply. These objects also have no name, which the loader accepts.
  for (int i = 0; i < 100; ++i) loose["objects"].push_back({{"components", nlohmann::json::array({{{"type", "Part"}}})}});
  EXPECT_EQ(engine->scenes().loadFromJson("Loose", loose, "loose.json").error, "");
}

}  // namespace
}  // namespace bp::test
