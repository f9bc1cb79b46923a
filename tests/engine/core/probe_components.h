/*
 * Gives the tests a component with one field of many kinds and a shared record of the hooks called
 * on it. Each Probe hook goes through note(), which appends the label and hook name to the
 * Journal, so lines from several probes appear in the order the engine called them. The Journal
 * belongs to the whole program and not to an engine, so a test clears it before the part it wants
 * to observe.
 */
#pragma once
// Small components that record what the engine did to them, for the core tests.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"

namespace bp::test {
enum class Mood { Calm, Angry, Sleepy };
}  // namespace bp::test

// Stands outside bp::test because a specialization has to be declared in a namespace enclosing the
// template, and before Probe, whose mood field uses it. The names follow the order of the
// enumerators.
template <>
struct bp::EnumNames<bp::test::Mood> {
  static constexpr std::array<std::string_view, 3> names{"Calm", "Angry", "Sleepy"};
};

namespace bp::test {

// Appends "<name>:<hook>" to a shared journal for every lifecycle hook.
struct Journal {
  // The local static inside an inline function is one vector for the whole program, even when
  // several test files include this header.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static void clear() { lines().clear(); }
  static int count(const std::string& line) {
    int n = 0;
    for (auto& l : lines()) n += l == line;
    return n;
  }
  // Gives the position of the first match, or -1 when the line was never written.
  static int indexOf(const std::string& line) {
    for (size_t i = 0; i < lines().size(); ++i)
      if (lines()[i] == line) return static_cast<int>(i);
    return -1;
  }
};

class Probe : public Component {
  BP_COMPONENT(Probe)
 public:
  std::string label = "probe";
  int number = 7;
  float speed = 1.5f;
  bool flag = false;
  Mood mood = Mood::Calm;
  Vec3 offset{0, 0, 0};
  Color tint = Color::white();
  Ref<SceneObject> target;
  Ref<Probe> buddy;
  std::vector<int> numbers;
  std::vector<Ref<SceneObject>> targets;
  AssetRef<Template> prefab;
  // The counters and lastArg are not registered in describe(), as they are results for tests to
  // read and not scene data.
  int updates = 0;
  int hits = 0;
  std::string lastArg;

  static void describe(TypeBuilder& t) {
    t.field("label", &Probe::label)
        .field("number", &Probe::number)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("mood", &Probe::mood)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("target", &Probe::target)
        .field("buddy", &Probe::buddy)
        .field("numbers", &Probe::numbers)
        .field("targets", &Probe::targets)
        .field("prefab", &Probe::prefab)
        .op("hit", &Probe::hit)
        .op("say", &Probe::say);
  }
  void hit() { ++hits; }
  void say(const std::string& s) { lastArg = s; }

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    // Compares the value from before the increment, so only the first update is noted while every
    // one is counted.
    if (updates++ == 0) note("update");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) { Journal::lines().push_back(label + ":" + hook); }
};

}  // namespace bp::test
