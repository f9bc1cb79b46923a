#pragma once
// The utility component of the menu scenes: the first-run defaults, the developer keys, and the
// small operations menu buttons call directly (sound on/off, links, panels, scene loading, quit).

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

class MainUtility : public bp::Component {
  BP_COMPONENT(MainUtility)
 public:
  bp::Ref<bp::SceneObject> Loading;  // the loading overlay
  bp::Ref<bp::SceneObject> yesB;     // "sound on" button: shown while sound is off
  bp::Ref<bp::SceneObject> noB;      // "sound off" button: shown while sound is on
  bp::Ref<bp::SceneObject> MainMenuOBJ;
  bp::Ref<bp::SceneObject> CarSelectOBJ;
  int startingScore = 1400;  // coins given at first run
  int xx = 1280;             // screen size asked for on creation: yy is the 3D view's render
  int yy = 720;              // height, xx follows from the window's shape

  void awake() override;
  void start() override;
  // Developer keys, only with --dev: H wipes the saved state, E adds 14000 coins. On a desktop
  // the keyboard also drives the vehicle, so in a player's build one stray press would wipe
  // their progress.
  void update() override;

  // Writes the first-run defaults unless "FirstRun" is already 3.
  void firstRun();

  // Sound of the whole game (the master volume) on and off.
  void musisON();
  void musisOff();
  void rateus();
  void privacy();
  void moregame();
  void OpenURL(const std::string& val);
  void SetTrue(bp::SceneObject* target);
  void SetFalse(bp::SceneObject* target);
  void ToggleObject(bp::SceneObject* target);
  void LoadLevel(const std::string& name);
  void Exit();

  static void describe(bp::TypeBuilder& t);

 private:
  void showSoundButtons(bool soundOn);
};
