/*
 * Produces the scene as a JSON document that callers may still change before loading it, and reads
 * the outcome back from the running engine. The manager's fields refer to objects by path, so the
 * names in the UI tree and those in the fields have to agree. The object order Manager, Car, UI
 * and the manager component's first place are relied on by users of this header.
 */
#pragma once
// A gameplay scene reduced to the level manager and what it drives: panels, labels, stars, the
// HUD, and a "Player" object.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/text.h"
#include "game/level/parking_level.h"
#include "tests/support/test_engine.h"

namespace bp::test {

inline nlohmann::json label(const std::string& name) {
  // The extra pair of braces makes an array holding one object. The JSON library turns a brace
  // list into an object when each element is a pair that starts with a string, and into an array
  // otherwise.
  return {{"name", name}, {"components", {{{"type", "Text"}}}}};
}

// `manager` overrides or adds fields of the manager component ("type" too: "ParkingCity").
inline nlohmann::json levelScene(const nlohmann::json& manager = nlohmann::json::object()) {
  nlohmann::json m = {{"type", "ParkingManager"},
                      {"FinishMenu", "UI/Finish"},
                      {"TimerCountMen", "UI/Hold"},
                      {"Controller", "UI/Controls"},
                      {"FailedMenu", "UI/Failed"},
                      {"CountDownText", "UI/Hold/Count"},
                      {"CollistionCountText", "UI/Hits"},
                      {"FinishScoreText", "UI/Finish/Score"},
                      {"star1", "UI/Finish/Star1"},
                      {"star2", "UI/Finish/Star2"},
                      {"star3", "UI/Finish/Star3"},
                      {"bestTime", "UI/Finish/Best"},
                      {"currentTime", "UI/Finish/Current"},
                      {"TimeDownMenu", "UI/Clock"},
                      {"_text", "UI/Clock/Time"},
                      {"clipSucces", "sounds/win_jingle.wav"},
                      {"clipLost", "sounds/loss.wav"}};
  // Runs after the defaults, so an equal key replaces its default, as with "type", and a new one
  // such as "minutes" is added.
  for (auto& [k, v] : manager.items()) m[k] = v;
  const auto hidden = [](const std::string& name, nlohmann::json children = nlohmann::json::array()) {
    return nlohmann::json{{"name", name}, {"active", false}, {"children", children}};
  };
  // Lists with a single child are wrapped in json::array, because a brace list around one JSON
  // value can be taken as a copy of that value instead of an array.
  nlohmann::json ui = {
      {"name", "UI"},
      {"children",
       {hidden("Finish", {label("Score"), hidden("Star1"), hidden("Star2"), hidden("Star3"),
                          label("Best"), label("Current")}),
        hidden("Hold", nlohmann::json::array({label("Count")})),
        hidden("Failed"),
        {{"name", "Controls"}},
        label("Hits"),
        {{"name", "Clock"}, {"children", nlohmann::json::array({label("Time")})}}}}};
  return {{"objects",
           {{{"name", "Manager"}, {"tag", "Manager"}, {"components", nlohmann::json::array({m})}},
            {{"name", "Car"}, {"tag", "Player"}},
            ui}}};
}

// Keeps just a reference, so the engine must outlive it. Objects are looked up at each call, which
// lets one view serve several scene loads in turn.
struct LevelView {
  Engine& e;
  ParkingLevel& manager() const {
    // The cast is unchecked and works for ParkingManager and ParkingCity alike, as long as the
    // level component exists and comes first. After a loss by hits it has been removed, and this
    // must not be called.
    return *static_cast<ParkingLevel*>(e.scene().find("Manager")->components().front().get());
  }
  // The path must exist. GameplayTest::shown differs here and answers false for a missing object.
  bool shown(const std::string& path) const { return e.scene().findByPath(path)->activeSelf(); }
  std::string text(const std::string& path) const {
    return e.scene().findByPath(path)->getComponent<Text>()->text;
  }
};

}  // namespace bp::test
