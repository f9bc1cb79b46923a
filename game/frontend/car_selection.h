#pragma once
// The vehicle shop ("CarSelection"): a row of vehicles shown one at a time with three stat bars
// and a price, locked vehicles sold for cash, and the chosen index passed on under "car".
// A vehicle is owned when the saved integer named after its scene object ("Car0", "Bus1"...) is
// nonzero.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/slider.h"
#include "game/common/engine_links.h"

class CarSelection : public bp::Component {
  BP_COMPONENT(CarSelection)
 public:
  bp::Ref<bp::SceneObject> LeftButton;
  bp::Ref<bp::SceneObject> RightButton;
  bp::Ref<bp::SceneObject> BuyButton;
  bp::Ref<bp::SceneObject> SelectButton;
  bp::Ref<bp::SceneObject> PriceImage;
  bp::Ref<bp::SceneObject> CongradulationPanel;
  bp::Ref<bp::SceneObject> InsufficientCashPanel;
  bp::Ref<bp::SceneObject> LockImage;
  bp::Ref<bp::SceneObject> Lock;
  bp::Ref<bp::SceneObject> LoadingPanel;
  std::vector<bp::Ref<bp::SceneObject>> Cars;  // the vehicles on display
  std::vector<int> UnlockPrice;                // cash, by vehicle
  bp::Ref<bp::Slider> Speed;
  std::vector<float> speed;  // stat targets, by vehicle
  bp::Ref<bp::Slider> Brake;
  std::vector<float> brake;
  bp::Ref<bp::Slider> Steering;
  std::vector<float> steering;
  float SliderSpeed = 0.01f;  // slider units per second
  LabelRef CashText;
  LabelRef LockInfo;  // the shown vehicle's price
  SoundRef Mm;
  SoundRef Tap;
  int counter = 0;  // index of the vehicle shown
  int Temp = 0;     // the cash balance last read

  void start() override;
  void update() override;

  void RightButtonFunction();
  void LeftButtonFunction();
  void BuyFunction();
  void SelectFunction();
  void OkFunction();
  void BackFunction();
  void BackFunctioned();
  // Cash granted by a rewarded video.
  void reward();
  void freecoins();
  // Opens the garage of the shown vehicle's family on that vehicle ("CarGarage", "BusGarage",
  // "TruckGarage"), found from its scene-object name.
  void GarageFunction();

  // Whether vehicle i is owned (its ownership flag is nonzero); false outside the row.
  bool owned(int i) const;

  static void describe(bp::TypeBuilder& t);

 private:
  void step(int by);
  void applyLockState();
  void resetBars();
  void leaveFor(const std::string& scene);
};
