#pragma once
// The persisted layout of the ten on-screen driving controls: its view of the store (the keys are
// in game/state/saved_keys.h), what a saved value does to a control, and keeping a control on the
// screen.
//
// Each control k (0 to 9) has a saved position, scale and alpha, each with its own flag, and a
// factory position captured once. "Choice" says which layout is in force (0 custom, 2 factory).
// Nothing deletes a layout key: a reset only changes "Choice".

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "game/state/saved_keys.h"

namespace bp {
class RectTransform;
class SceneObject;
class Store;
struct Screen;
}  // namespace bp

namespace layout {

inline constexpr int kControls = 10;
// The factory scale of every control, on all three axes; z always keeps it.
inline constexpr float kFactoryScale = 0.4166667f;

// The two per-control values a slider edits.
enum class Property { Scale, Alpha };

// The layout's view of the store. A missing store reads as nothing saved and takes no writes.
class LayoutStore {
 public:
  explicit LayoutStore(bp::Store* store) : store_(store) {}

  float choice() const;
  void setChoice(float value);

  bool positionSaved(int k) const;
  bp::Vec3 position(int k) const;
  // The three coordinates in order, then the flag.
  void savePosition(int k, const bp::Vec3& p);

  bool saved(Property p, int k) const;
  float value(Property p, int k, float fallback) const;
  // The value, then its flag.
  void save(Property p, int k, float value);

  bool captured() const;  // "Reset" reads 1
  float resetFlag() const;
  void markCaptured();
  bp::Vec3 factoryPosition(int k) const;
  void saveFactoryPosition(int k, const bp::Vec3& p);

 private:
  bp::Store* store_;
};

// Control k of a list of controls, or nullptr.
bp::SceneObject* controlAt(const std::vector<bp::Ref<bp::SceneObject>>& list, int k);

// Local scale (v, v, kFactoryScale).
void setScale(bp::SceneObject* control, float v);
// The colour of the control's image becomes (1, 1, 1, a).
void setAlpha(bp::SceneObject* control, float a);
// Factory position, scale and an opaque white image.
void applyFactory(bp::SceneObject* control, const bp::Vec3& position, const bp::Screen& screen);

// Whether every corner lies on the screen: 0 <= x < width, 0 <= y < height.
bool insideScreen(const std::array<bp::Vec3, 4>& corners, const bp::Screen& screen);
bool insideScreen(const bp::RectTransform& rect, const bp::Screen& screen);
// The least move that brings a rectangle with these corners wholly on the screen (zero when it is
// already there). The right and top edges count as off the screen, so a control pushed back from
// them stops half a pixel inside. A rectangle wider or taller than the screen keeps its left or
// bottom edge on it.
bp::Vec3 moveOntoScreen(const std::array<bp::Vec3, 4>& corners, const bp::Screen& screen);
// Puts a control at a saved world position, then moves it the least that keeps it wholly on the
// screen: a layout saved on a larger screen must not leave a control where no finger reaches it.
// The store is not touched.
void placeOnScreen(bp::SceneObject* control, const bp::Vec3& position, const bp::Screen& screen);

}  // namespace layout
