#pragma once
// Pointer events of an object bound to operations: each entry names an event and the bindings
// it calls. Entries can also be added at run time, with a callback that gets the event itself.
//
//   {"type": "EventTrigger", "triggers": [
//     {"event": "PointerDown", "bindings": [{"target": "HUD", "component": "CarInput", "op": "Brake", "arg": true}]},
//     {"event": "PointerUp",   "bindings": [{"target": "HUD", "component": "CarInput", "op": "Brake", "arg": false}]}]}

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/field_codec.h"
#include "engine/ui/pointer_event.h"

namespace bp {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };
template <>
struct EnumNames<EventTriggerType> {
  static constexpr std::array<std::string_view, 6> names{"PointerDown", "PointerUp", "PointerClick",
                                                         "BeginDrag", "Drag", "EndDrag"};
};

struct EventTriggerEntry {
  EventTriggerType eventID = EventTriggerType::PointerClick;
  std::vector<OpBinding> bindings;
  std::vector<std::function<void(const PointerEvent&)>> callbacks;  // added at run time
};

template <>
struct FieldCodec<EventTriggerEntry> {
  static void read(const nlohmann::json& j, EventTriggerEntry& out, LoadContext& ctx);
};

class EventTrigger : public Component {
  BP_COMPONENT(EventTrigger)
 public:
  std::vector<EventTriggerEntry> triggers;

  // Appends an entry for `type` that calls `callback` with the event.
  void add(EventTriggerType type, std::function<void(const PointerEvent&)> callback);
  // ...calling a member of a component, and nothing once that component is gone.
  template <class C>
  void add(EventTriggerType type, C& target, void (C::*fn)(const PointerEvent&)) {
    Ref<C> ref(&target);
    add(type, [ref, fn](const PointerEvent& e) {
      if (C* c = ref.get()) (c->*fn)(e);
    });
  }

  void onPointerDown(const PointerEvent& e) override { fire(EventTriggerType::PointerDown, e); }
  void onPointerUp(const PointerEvent& e) override { fire(EventTriggerType::PointerUp, e); }
  void onPointerClick(const PointerEvent& e) override { fire(EventTriggerType::PointerClick, e); }
  void onBeginDrag(const PointerEvent& e) override { fire(EventTriggerType::BeginDrag, e); }
  void onDrag(const PointerEvent& e) override { fire(EventTriggerType::Drag, e); }
  void onEndDrag(const PointerEvent& e) override { fire(EventTriggerType::EndDrag, e); }

  static void describe(TypeBuilder& t);

 private:
  void fire(EventTriggerType type, const PointerEvent& e);
};

}  // namespace bp
