#pragma once
// The screen-space UI layer in the frame:
//
//  - dispatchPointerEvents (frame step 1b): lays the canvases out for the current screen size,
//    then turns each touch (the mouse is touch 0) into pointer events on UI elements. A press
//    goes to the element under the pointer (topmost graphic with raycastTarget; from that object
//    up through its parents, the first with a component other than the UI's own layout and
//    drawing ones). That element keeps the pointer: once it moves kDragThreshold pixels from
//    where it went down, a drag begins, then drag events follow each move; on release the element
//    gets pointer-up, a click if the pointer is still over it, and end-drag if it was dragged.
//    Every enabled component of the element gets the hook.
//  - render (frame step 7, after the 3D renderer): builds the Overlay draw list (canvases in
//    sortingOrder, then scene order; parents before children) and hands it to the overlay sink.
//    Without a sink (headless runs) nothing is drawn, so the list is built only when asked for
//    (keepOverlay: tests that inspect it); the layout is still brought up to date.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/subsystem.h"
#include "engine/render/overlay.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/pointer_event.h"

namespace bp {

class Engine;
class Graphic;
class SceneObject;

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  static constexpr float kDragThreshold = 5.0f;

  // The renderer registers itself here: it gets the frame's draw list from render().
  using OverlaySink = std::function<void(const Overlay&)>;
  void setOverlaySink(OverlaySink sink) { sink_ = std::move(sink); }
  // The draw list built by the last render(), when there is a sink or keepOverlay is on.
  const Overlay& overlay() const { return overlay_; }
  void keepOverlay(bool on) { keepOverlay_ = on; }

  // Graphics that take pointer hits at a screen point, topmost first.
  std::vector<Graphic*> raycastAll(Vec2 screenPoint);
  // The object of the topmost one, or nullptr.
  SceneObject* raycast(Vec2 screenPoint);
  // The object that handles pointer events for a hit on `hit` (see above), or nullptr.
  static SceneObject* receiverFor(SceneObject* hit);

  // Canvases follow the screen size; rectangles follow their parents.
  void layout(Engine& engine);

  FontCache& fonts() { return fonts_; }

  void dispatchPointerEvents(Engine& engine) override;
  void render(Engine& engine) override;

 private:
  enum class Hook { Down, Up, Click, BeginDrag, Drag, EndDrag };
  struct PointerState {
    Ref<SceneObject> press;
    Vec2 pressPosition{0, 0};
    bool dragging = false;
  };
  // Lays the UI trees out and lists their enabled graphics in drawing order into `out`.
  void collect(Engine& engine, std::vector<Graphic*>& out);
  void send(Engine& engine, SceneObject* target, Hook hook, const PointerEvent& e);

  Engine& engine_;
  FontCache fonts_;
  Overlay overlay_;
  OverlaySink sink_;
  bool keepOverlay_ = false;
  std::map<int, PointerState> pointers_;
  // Reused from frame to frame.
  std::vector<Graphic*> scratch_;
  struct Root {
    SceneObject* object;
    int order;
  };
  std::vector<Root> roots_;
};

}  // namespace bp
