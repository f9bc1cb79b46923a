/*
 * Shows the saved settings in the panel and writes the player's changes back to the store. At the
 * start the switches and labels are filled from the stored values, and a quality or resolution
 * outside the choices is corrected on the way. Later changes of those two pass through the same
 * rounding before they are stored, so the store and the label agree. The switch handlers share one
 * delayed save.
 */
#include "game/frontend/settings.h"

#include <array>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/store/store.h"

namespace {
constexpr std::array<int, 3> kQualities{0, 3, 5};
constexpr std::array<int, 3> kResolutions{506, 720, 1080};
constexpr int kFirstResolution = 720;

template <size_t N>
int nearest(const std::array<int, N>& choices, int id) {
  int best = choices[0];
  // The strict comparison keeps the earlier choice on a tie, and both arrays ascend, so the lower
  // one wins: quality 4 is 1 away from 3 and from 5 and gives 3; resolution 613 is 107 away from
  // 506 and from 720 and gives 506. The widening to long long keeps the subtraction from
  // overflowing for extreme values of id.
  for (int c : choices)
    if (std::abs(static_cast<long long>(id) - c) < std::abs(static_cast<long long>(id) - best)) best = c;
  return best;
}

void showSwitch(const bp::Ref<bp::Toggle>& toggle, const bp::Store* store, const keys::IntKey& key) {
  // Showing the stored state is no flip: nothing to save.
  if (toggle) toggle->setIsOnWithoutNotify(keys::isYes(keys::get(store, key)));
}
}  // namespace

int Settings::nearestQuality(int id) { return nearest(kQualities, id); }
int Settings::nearestResolution(int id) { return nearest(kResolutions, id); }

std::string Settings::qualityLabel(int quality) {
  // Rounding first means the default case stands for 5 alone: 100 is labelled "Fantastic" and -1
  // "Fastest".
  switch (nearestQuality(quality)) {
    case 0: return "Fastest";
    case 3: return "Good";
    default: return "Fantastic";
  }
}

std::string Settings::resolutionLabel(int resolution) {
  switch (nearestResolution(resolution)) {
    case 506: return "506";
    case 720: return "720P";
    default: return "1080P";
  }
}

std::string Settings::controllLabel(int mode) {
  switch (mode) {
    case 0: return "Arrows";
    case 1: return "Wheel";
    case 2: return "Tilt";
    default: return "";
  }
}

void Settings::start() {
  bp::Store* store = engine().service<bp::Store>();
  showSwitch(AmbientSound, store, keys::AmbientSound);
  showSwitch(SunShaft, store, keys::SunShaft);
  showSwitch(ColorEffects, store, keys::ColorEffects);
  showSwitch(ParkingSensors, store, keys::ParkingSensors);
  showSwitch(ReversingCamera, store, keys::ReversingCamera);
  showSwitch(PathArc, store, keys::PathArc);
  showSwitch(Ghost, store, keys::Ghost);

  const int quality = keys::get(store, keys::Quality);
  // Written only when rounding changed the value, so opening the panel with a valid quality stores
  // nothing.
  if (nearestQuality(quality) != quality) keys::set(store, keys::Quality, nearestQuality(quality));
  setText(qualityState, qualityLabel(quality));

  int resolution = keys::get(store, keys::Resolution);
  // A stored 0 becomes 720; without this test rounding would turn it into 506. Quality needs no
  // such case, because 0 is one of its choices.
  resolution = resolution == 0 ? kFirstResolution : nearestResolution(resolution);
  if (keys::get(store, keys::Resolution) != resolution) keys::set(store, keys::Resolution, resolution);
  setText(resolutionState, resolutionLabel(resolution));

  // An unknown stored mode leaves the label as the screen gives it, as the game leaves the HUD.
  if (const std::string mode = controllLabel(keys::get(store, keys::Controll)); !mode.empty()) setText(controllState, mode);
}

void Settings::Set_AmbientSound() { startTask(saveLater(AmbientSound, keys::AmbientSound)); }
void Settings::Set_SunShaft() { startTask(saveLater(SunShaft, keys::SunShaft)); }
void Settings::Set_ColorEffects() { startTask(saveLater(ColorEffects, keys::ColorEffects)); }
void Settings::Set_ParkingSensors() { startTask(saveLater(ParkingSensors, keys::ParkingSensors)); }
void Settings::Set_ReversingCamera() { startTask(saveLater(ReversingCamera, keys::ReversingCamera)); }
void Settings::Set_PathArc() { startTask(saveLater(PathArc, keys::PathArc)); }
void Settings::Set_Ghost() { startTask(saveLater(Ghost, keys::Ghost)); }

// Both parameters are taken by value, so the task holds its own copies across the wait. Two flips
// within the delay start two tasks, and each writes the state it finds on waking, so the later one
// leaves the final state stored. If the toggle is gone by then, nothing is saved.
bp::Task Settings::saveLater(bp::Ref<bp::Toggle> toggle, keys::IntKey key) {
  co_await bp::WaitForSeconds{kSaveDelay};
  if (toggle) keys::set(engine().service<bp::Store>(), key, toggle->isOn() ? keys::Yes : keys::No);
}

void Settings::SetQualityLevel(int id) {
  const int quality = nearestQuality(id);
  keys::set(engine().service<bp::Store>(), keys::Quality, quality);
  // Anti-aliasing and render scale follow at the next resolution change, not mid-menu.
  engine().screen().setQualityLevel(quality, false);
  setText(qualityState, qualityLabel(quality));
}

void Settings::SetResolution(int id) {
  const int resolution = nearestResolution(id);
  keys::set(engine().service<bp::Store>(), keys::Resolution, resolution);
  setText(resolutionState, resolutionLabel(resolution));
}

void Settings::SetControll(int id) {
  // An empty label marks an unknown mode, so an id such as 3 is dropped before the store or the
  // label changes.
  if (controllLabel(id).empty()) return;
  bp::Store* store = engine().service<bp::Store>();
  // A linked ControllSelection is given the choice in place of the direct write, which is the
  // fallback for a panel without one.
  if (ControllSelection* selection = controllSelection.get()) selection->SelectControl(id);
  else keys::set(store, keys::Controll, id);
  // Chosen here, the first level need not ask.
  keys::set(store, keys::ControlChosen, keys::Yes);
  setText(controllState, controllLabel(id));
}
