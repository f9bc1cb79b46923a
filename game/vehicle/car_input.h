#pragma once
// The driving HUD's input: holds steer, throttle, foot-brake and handbrake, offers the handlers the
// on-screen controls are bound to, reads the steering wheel or the tilt, and calls Move of the
// vehicle tagged "Player" once per frame. On desktops the keyboard and a gamepad (left stick,
// triggers, Y for reverse) call the same handlers. The keys are the player's bindings (KeyMap:
// arrows or WASD, Space to brake, R for reverse by default); the camera, guide-arrow and pause
// keys click those HUD buttons, so a key does what the button does and nothing while it is hidden.

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"
#include "engine/render/texture.h"
#include "game/controls/key_map.h"

namespace bp {
class AudioSource;
class Button;
class SceneObject;
class UiImage;
}  // namespace bp
class CarController;
class SteeringWheel;

class CarInput : public bp::Component {
  BP_COMPONENT(CarInput)
 public:
  // The steering modes, as "Controll" stores them and controllType holds them.
  static constexpr int kArrows = 0;
  static constexpr int kWheel = 1;
  static constexpr int kTilt = 2;
  static constexpr int kModes = 3;

  bp::Ref<CarController> carController;
  bp::Ref<SteeringWheel> SW;
  float SteerInput = 0;
  float ThrottleInput = 0;
  float BrakeInput = 0;
  float HandBrakeInput = 0;
  bool started = false;
  bp::AssetRef<bp::Texture> ReverseSprite_D;
  bp::AssetRef<bp::Texture> ReverseSprite_R;
  bp::Ref<bp::UiImage> ReverseTarget;
  bp::Ref<bp::SceneObject> helperArrow;
  bp::Ref<bp::AudioSource> reverseAlarm;
  bool isReverseTemp = false;
  bp::Ref<bp::SceneObject> arrowControlls;
  bp::Ref<bp::SceneObject> steeringWheelControll;
  int controllType = 0;
  bp::Vec3 zeroAc{0, 0, 0};
  bp::Vec3 curAc{0, 0, 0};
  float accelSensibility = 10;
  float accelSmooth = 0.5f;
  float GetAxisH = 0;
  bool ReverseGear = false;
  // The HUD buttons the camera, guide-arrow and pause keys click.
  bp::Ref<bp::Button> CameraButton;
  bp::Ref<bp::Button> GuideButton;
  bp::Ref<bp::Button> PauseButton;

  // Handlers bound to the on-screen controls.
  void Throttle();
  void ThrottleRalease();
  void Brake(bool press);
  void HandBrake(bool press);
  void ToggleReverse();
  void ToggleHelper();
  void Steer(bool left);
  void SteerRelease();
  void ResetAxes();

  // Shows the control group of `mode` (0 arrows, 1 wheel, 2 neither, for tilt) and steers by it;
  // any other value changes nothing. The start sequence applies the stored "Controll" this way.
  void applyMode(int mode);

  // The keyboard's bindings: read from the store when the component is created; the pause
  // panel's key list hands over a changed map at once.
  const KeyMap& keyMap() const { return keyMap_; }
  void setKeyMap(const KeyMap& m) { keyMap_ = m; }

  void awake() override;
  void start() override;
  void update() override;

  static void describe(bp::TypeBuilder& t);

 private:
  bp::Task StartSequence();
  void desktopControls();

  KeyMap keyMap_ = KeyMap::defaults();
  // Desktop controls held in the previous frame, so handlers are called on changes only.
  bool keyThrottle_ = false;
  bool keyBrake_ = false;
  int keySteer_ = 0;  // -1 left, +1 right
  bool keyReverse_ = false;
  bool keyHandBrake_ = false;
};
