/*
 * Looks up registered component types by name, and within a type its fields and operations, and
 * attaches scene-load data to types already registered. Fields and operations are scanned in the
 * order they were declared, so the first of two equal names wins.
 */
#include "engine/core/type_registry.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace bp {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Bool: return "a bool";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  // Map nodes stay in place, so this pointer survives later registrations.
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : types_) out.push_back(n);
  return out;
}

Component* findComponentByType(const SceneObject& object, std::string_view typeName) {
  // A component marked for destruction is passed over, so a later one of the same type can match.
  for (auto& c : object.components())
    if (!c->destroyPending() && c->typeName() == typeName) return c.get();
  return nullptr;
}

void TypeRegistry::setLoadRole(std::string_view name, TypeInfo::LoadRole role) {
  // An unregistered name is ignored, so add the type first; adding it again resets the role and
  // the vertex counter.
  if (auto it = types_.find(name); it != types_.end()) it->second.loadRole = role;
}

void TypeRegistry::setVertexCounter(std::string_view name, std::function<size_t(Component&)> count) {
  if (auto it = types_.find(name); it != types_.end()) it->second.vertices = std::move(count);
}

}  // namespace bp
