#pragma once
// A binding from a UI event (a click, a toggle change, a slider change, a pointer event) to an
// operation of a component, as written in a scene file:
//
//   "onClick": [{"target": "HUD/Manager", "component": "GamaManager",
//                "op": "AllButtonHandler_Function", "arg": "pause"}]
//
// The loader checks at load time that the component type has that operation and that the
// argument fits it. Without "arg", an operation that takes one gets the event's own value (the
// toggle's state, the slider's value) when there is one.

#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/object_ref.h"
#include "engine/core/type_registry.h"

namespace bp {

struct OpBinding {
  Ref<SceneObject> target;
  std::string component;
  std::string op;
  OpArg arg;  // kind None: no fixed argument
  const OpInfo* info = nullptr;

  // Calls the operation; `value` is the event's own value for bindings without a fixed argument.
  // Returns false when the target is gone or has no such component.
  bool invoke(const OpArg* value = nullptr) const;
};

// Calls each binding in order.
void invokeAll(const std::vector<OpBinding>& bindings, const OpArg* value = nullptr);

template <>
struct FieldCodec<OpBinding> {
  static void read(const nlohmann::json& j, OpBinding& out, LoadContext& ctx);
};

}  // namespace bp
