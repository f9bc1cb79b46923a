/*
 * Turns trigger entries, loaded from JSON or added in code, into calls: fire() walks the entries
 * in order and, for each one matching the event, invokes its bindings first and its callbacks
 * after.
 */
#include "engine/ui/event_trigger.h"

#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"

namespace bp {

void FieldCodec<EventTriggerEntry>::read(const nlohmann::json& j, EventTriggerEntry& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail(std::string("expected a trigger entry object, got ") + jsonTypeName(j));
  for (auto& [k, _] : j.items())
    if (k != "event" && k != "bindings") ctx.fail("unknown trigger entry key '" + k + "'");
  if (!j.contains("event")) ctx.fail("a trigger entry needs \"event\"");
  FieldCodec<EventTriggerType>::read(j["event"], out.eventID, ctx);
  if (j.contains("bindings")) FieldCodec<std::vector<OpBinding>>::read(j["bindings"], out.bindings, ctx);
}

void EventTrigger::add(EventTriggerType type, std::function<void(const PointerEvent&)> callback) {
  EventTriggerEntry e;
  e.eventID = type;
  e.callbacks.push_back(std::move(callback));
  triggers.push_back(std::move(e));
}

void EventTrigger::fire(EventTriggerType type, const PointerEvent& e) {
  // By index: a callback may add entries.
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    invokeAll(triggers[i].bindings);
    // Copied because a callback that adds an entry may make the triggers vector reallocate, which
    // would leave a reference to this list dangling mid-loop.
    const auto callbacks = triggers[i].callbacks;
    for (auto& c : callbacks) c(e);
  }
}

void EventTrigger::describe(TypeBuilder& t) { t.field("triggers", &EventTrigger::triggers); }

}  // namespace bp
