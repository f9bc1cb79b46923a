/*
 * Turns bindings in scene JSON into checked calls on components. Reading resolves the operation to
 * its OpInfo once, so a call only has to find the target's component by type name. The checks
 * depend on ctx.fail not returning, since the code after each one uses what was just tested.
 */
#include "engine/core/binding.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace bp {

bool OpBinding::invoke(const OpArg* value) const {
  SceneObject* o = target.get();
  if (!o || !info) return false;
  Component* c = findComponentByType(*o, component);
  if (!c) return false;
  // The event's value is passed only when its kind matches exactly. A Float value for an operation
  // taking Int is not converted: the operation is called with arg, whose kind is None.
  if (arg.kind == ArgKind::None && info->arg != ArgKind::None && value && value->kind == info->arg)
    info->call(*c, *value);
  else
    info->call(*c, arg);
  return true;
}

// Results are ignored, so a binding whose target is gone does not stop the ones after it.
void invokeAll(const std::vector<OpBinding>& bindings, const OpArg* value) {
  for (const auto& b : bindings) b.invoke(value);
}

void FieldCodec<OpBinding>::read(const nlohmann::json& j, OpBinding& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.fail(std::string("expected a binding object, got ") + jsonTypeName(j));
  for (auto& [k, _] : j.items())
    if (k != "target" && k != "component" && k != "op" && k != "arg")
      ctx.fail("unknown binding key '" + k + "'");
  if (!j.contains("target") || !j.contains("component") || !j.contains("op"))
    ctx.fail("a binding needs \"target\", \"component\" and \"op\"");
  FieldCodec<std::string>::read(j["component"], out.component, ctx);
  FieldCodec<std::string>::read(j["op"], out.op, ctx);
  const TypeInfo* type = ctx.engine.types().find(out.component);
  if (!type) ctx.fail("binding names unknown component type '" + out.component + "'");
  out.info = type->op(out.op);
  if (!out.info) ctx.fail(out.component + " has no operation '" + out.op + "'");
  // Clears an argument left from an earlier read; kind None is what lets invoke() pass the event's
  // value.
  out.arg = OpArg{};
  if (j.contains("arg")) {
    const auto& a = j["arg"];
    // The operation's declaration picks the codec, not the JSON value's type: "pause" for a String
    // operation gives kind String and s = "pause".
    out.arg.kind = out.info->arg;
    switch (out.info->arg) {
      case ArgKind::None: ctx.fail(out.component + "." + out.op + " takes no argument");
      case ArgKind::Int: FieldCodec<int>::read(a, out.arg.i, ctx); break;
      case ArgKind::Float: FieldCodec<float>::read(a, out.arg.f, ctx); break;
      case ArgKind::Bool: FieldCodec<bool>::read(a, out.arg.b, ctx); break;
      case ArgKind::String: FieldCodec<std::string>::read(a, out.arg.s, ctx); break;
      case ArgKind::Object: readObjectRef(a, out.arg.object, ctx); break;
    }
  }
  readObjectRef(j["target"], out.target, ctx);
}

}  // namespace bp
