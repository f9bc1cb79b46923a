#pragma once
// The screen-space UI layer in the frame:
//
//  - dispatchPointerEvents (frame step 1b): brings the layout up to date (see below), then turns
//    each touch (the mouse is touch 0) into pointer events on UI elements. A press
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
//
// Layout is done only where something changed. RectTransform caches its size and its setters
// (and a new parent, being shown again, a canvas change) queue their subtree here; layout()
// brings the queued subtrees' positions along with their reference points, all of them when the
// screen size changed, and nothing otherwise. The list of canvases, graphics (drawing order, which
// is also hit order) and controls is kept too, rebuilt only after a UI component was enabled,
// disabled, destroyed or given a new parent. Hits and drawing use these lists and read each
// element's Transform as it is. layoutStats() counts the work, for tests that check a quiet frame
// does none.

#include <cstdint>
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

class Canvas;
class Component;
class Engine;
class Graphic;
class SceneObject;
class Selectable;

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

  // Canvases follow the screen size; rectangles follow their parents (only what changed).
  void layout(Engine& engine);

  // --- for RectTransform and Canvas ---
  // Changes whenever the screen size changed: sizes cached under another are stale.
  std::uint64_t generation() const;
  // Has the subtree's positions brought along at the next layout.
  void relayout(SceneObject& subtree);
  // A UI component appeared, went, was shown, hidden or moved in the hierarchy.
  void listsChanged() { listsStale_ = true; }
  static void noteListsChanged(const Component& c);
  void countSize() const { ++stats_.sizes; }

  // The layout work done so far.
  struct LayoutStats {
    std::uint64_t sizes = 0;     // rectangle sizes computed
    std::uint64_t syncs = 0;     // rectangles brought along with their reference point
    std::uint64_t canvases = 0;  // canvases fitted to the screen
    std::uint64_t lists = 0;     // rebuilds of the drawing list
  };
  const LayoutStats& layoutStats() const { return stats_; }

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
  // Lists the UI trees' roots, their graphics in drawing order and their controls.
  void rebuildLists(Engine& engine);
  void syncTree(SceneObject& o);
  void send(Engine& engine, SceneObject* target, Hook hook, const PointerEvent& e);

  Engine& engine_;
  FontCache fonts_;
  Overlay overlay_;
  OverlaySink sink_;
  bool keepOverlay_ = false;
  std::map<int, PointerState> pointers_;
  struct Root {
    SceneObject* object;
    Canvas* canvas;  // enabled, or null
    int order;
  };
  // Kept until listsChanged(); every entry had its onEnable, so it goes before it is freed.
  std::vector<Root> roots_;
  std::vector<Graphic*> graphics_;
  std::vector<Selectable*> selectables_;
  bool listsStale_ = true;
  // Subtrees waiting for layout.
  std::vector<Ref<SceneObject>> pending_;
  std::uint64_t laidOut_ = 0;  // the generation last laid out
  mutable std::uint64_t generation_ = 1;
  mutable int seenWidth_ = -1, seenHeight_ = -1;
  mutable LayoutStats stats_;
};

}  // namespace bp
