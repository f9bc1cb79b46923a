#pragma once
// The utility component of the menu scenes: the first-run defaults and the developer keys.
// (Its menu buttons come with the front end.)

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class MainUtility : public bp::Component {
  BP_COMPONENT(MainUtility)
 public:
  int startingScore = 1400;  // coins given at first run
  int xx = 1280;             // screen size asked for on creation
  int yy = 720;

  void awake() override;
  // Developer keys, only with --dev: H wipes the saved state, E adds 14000 coins. On a desktop
  // the keyboard also drives the vehicle, so in a player's build one stray press would wipe
  // their progress.
  void update() override;

  // Writes the first-run defaults unless "FirstRun" is already 3.
  void firstRun();

  static void describe(bp::TypeBuilder& t) {
    t.field("startingScore", &MainUtility::startingScore)
        .field("xx", &MainUtility::xx)
        .field("yy", &MainUtility::yy);
  }
};
