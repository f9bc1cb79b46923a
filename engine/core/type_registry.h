#pragma once
// Component types by name, with their editor fields and the operations scene bindings may call.
//
// Each component declares both in one place, a static describe():
//
//   class Door : public bp::Component {
//     BP_COMPONENT(Door)
//    public:
//     float speed = 1;              // the member initialiser is the field's default
//     bp::Ref<bp::SceneObject> leaf;
//     void open();
//     static void describe(bp::TypeBuilder& t) {
//       t.field("speed", &Door::speed).needs("leaf", &Door::leaf).op("open", &Door::open);
//     }
//   };
//   registry.add<Door>();
//
// needs() declares a field the scene must fill (a reference, an asset, a list): when a scene
// loads, each one left empty is logged as "SCENE: Door on 'PATH': leaf not set"
// (config_warnings.h). A field that may stay empty, or that the component finds for itself when it
// starts, is a plain field().
//
// A derived component calls its base's describe() first. Nothing else is looked up by string.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/field_presence.h"
#include "engine/core/object_ref.h"

namespace bp {

class SceneObject;
class LoadContext;

enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* argKindName(ArgKind k);

// The argument a binding passes to an operation.
struct OpArg {
  ArgKind kind = ArgKind::None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Ref<SceneObject> object;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  // Only for a needed field: adds its name (or "name[i]" for a list's entries) to the list when
  // it is empty.
  std::function<void(const Component&, std::vector<std::string>&)> missing;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
  // What the scene caps count it as (engine/core/scene_caps.h): a body, or a collider of the
  // nearest body above it.
  enum class LoadRole : uint8_t { None, Body, Collider };

  std::string name;
  LoadRole loadRole = LoadRole::None;
  // The vertices a component of this type draws, for the scene's vertex cap (the renderer sets
  // it; core knows nothing of meshes).
  std::function<size_t(Component&)> vertices;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class V>
  TypeBuilder& field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<Component, C>);
    info_.fields.push_back(FieldInfo{
        std::move(name), [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
          FieldCodec<V>::read(j, static_cast<C&>(c).*member, ctx);
        }, {}});
    return *this;
  }

  // A field the scene must fill; left empty, the scene's load logs a warning naming it.
  template <class C, class V>
  TypeBuilder& needs(std::string name, V C::*member) {
    const std::string n = name;
    field(std::move(name), member);
    info_.fields.back().missing = [member, n](const Component& c, std::vector<std::string>& out) {
      FieldPresence<V>::missing(static_cast<const C&>(c).*member, n, out);
    };
    return *this;
  }

  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)()) {
    return add(std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)(int)) {
    return add(std::move(name), ArgKind::Int, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.i); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)(float)) {
    return add(std::move(name), ArgKind::Float, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.f); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)(bool)) {
    return add(std::move(name), ArgKind::Bool, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.b); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)(std::string)) {
    return add(std::move(name), ArgKind::String, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.s); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)(const std::string&)) {
    return add(std::move(name), ArgKind::String, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.s); });
  }
  template <class C>
  TypeBuilder& op(std::string name, void (C::*fn)(SceneObject*)) {
    return add(std::move(name), ArgKind::Object,
               [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.object.get()); });
  }

 private:
  TypeBuilder& add(std::string name, ArgKind k, std::function<void(Component&, const OpArg&)> f) {
    info_.ops.push_back(OpInfo{std::move(name), k, std::move(f)});
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  template <class T>
  void add() {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = std::string(T::kTypeName);
    info.create = []() -> std::unique_ptr<Component> {
      auto c = std::make_unique<T>();
      c->setHooks(hooksOf<T>());
      return c;
    };
    TypeBuilder b(info);
    T::describe(b);
    types_[info.name] = std::move(info);
  }
  const TypeInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;
  // Marks a registered type for the scene caps.
  void setLoadRole(std::string_view name, TypeInfo::LoadRole role);
  // Tells the scene caps how many vertices a component of the registered type `name` draws.
  void setVertexCounter(std::string_view name, std::function<size_t(Component&)> count);

  // Builds the objects of a model asset under an object whose scene description has a "model"
  // key (the renderer provides it; core knows nothing of model files). Returns the vertices the
  // built objects draw.
  using ModelBuilder = std::function<size_t(SceneObject& object, const std::string& model)>;
  void setModelBuilder(ModelBuilder b) { modelBuilder_ = std::move(b); }
  const ModelBuilder& modelBuilder() const { return modelBuilder_; }

 private:
  std::map<std::string, TypeInfo, std::less<>> types_;
  ModelBuilder modelBuilder_;
};

// The component of type `typeName` on `object` (first match), or nullptr.
Component* findComponentByType(const SceneObject& object, std::string_view typeName);

}  // namespace bp
