#pragma once
// How a scene file's JSON value becomes a field's value. One FieldCodec per field type:
// bool, int, float, double, string, enums (by name or number; see EnumNames), Vec2/Vec3/Vec4,
// Quat (Euler degrees), Color ([r,g,b(,a)] in 0..1 or "#RRGGBB(AA)"), object and component
// references (a path of names), asset references (an asset name), and vectors of all of these.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Only the declaration: this header is in nearly every file through the type registry, and the
// readers that look inside a value live in field_codec.cpp.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace bp {

class SceneObject;
class Component;

// Specialise for an enum used as a field: the names of its values 0, 1, 2, ...
//   template <> struct bp::EnumNames<VehicleType> {
//     static constexpr std::array<std::string_view, 3> names{"Car", "Bus", "Truck"};
//   };
template <class E>
struct EnumNames;

const char* jsonTypeName(const nlohmann::json& j);
double readNumber(const nlohmann::json& j, LoadContext& ctx);
// Adds the deferred assignment of a reference field (used by the Ref codecs).
void readObjectRef(const nlohmann::json& j, Ref<SceneObject>& out, LoadContext& ctx);
// The component of a type on an object, for component references; nullptr when absent.
Component* componentOf(SceneObject& o, bool (*matches)(Component*));
// The index of the enum value named by `j` (a name out of `names`, or its number).
size_t readEnumIndex(const nlohmann::json& j, const std::string_view* names, size_t count, LoadContext& ctx);
// The string in `j`, nothing for null; anything else fails the load as not being `what`.
std::optional<std::string> readNameOrNull(const nlohmann::json& j, const char* what, LoadContext& ctx);
// The entries of the list `j`; anything else fails the load.
size_t readListSize(const nlohmann::json& j, LoadContext& ctx);
const nlohmann::json& listEntry(const nlohmann::json& j, size_t i);

template <class T, class = void>
struct FieldCodec {
  static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& out, LoadContext& ctx);
};
template <>
struct FieldCodec<int> {
  static void read(const nlohmann::json& j, int& out, LoadContext& ctx);
};
template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& out, LoadContext& ctx);
};
template <>
struct FieldCodec<double> {
  static void read(const nlohmann::json& j, double& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& out, LoadContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const nlohmann::json& j, E& out, LoadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    out = static_cast<E>(static_cast<int>(readEnumIndex(j, names.data(), names.size(), ctx)));
  }
};

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec4> {
  static void read(const nlohmann::json& j, Vec4& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Quat> {
  static void read(const nlohmann::json& j, Quat& out, LoadContext& ctx);
};
// A colour from "#RRGGBB(AA)" or [r, g, b(, a)]; false for anything else (also used by asset files).
bool parseColor(const nlohmann::json& j, Color& out);

template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& out, LoadContext& ctx);
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static void read(const nlohmann::json& j, Ref<SceneObject>& out, LoadContext& ctx) {
    readObjectRef(j, out, ctx);
  }
};

// A reference to a component: the path of its object; the first component of the field's type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    out = nullptr;
    std::optional<std::string> path = readNameOrNull(j, "an object path", ctx);
    if (!path) return;
    Ref<T>* slot = &out;
    ctx.deferRef(std::move(*path), [slot](SceneObject* o) -> std::string {
      Component* c = componentOf(*o, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
      if (!c) return "that object has no " + std::string(T::kTypeName);
      *slot = static_cast<T*>(c);
      return "";
    });
  }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static void read(const nlohmann::json& j, AssetRef<T>& out, LoadContext& ctx) {
    out = {};
    std::optional<std::string> name = readNameOrNull(j, "an asset name", ctx);
    if (!name) return;
    out.name = std::move(*name);
    std::string err;
    out.ptr = ctx.assets().template load<T>(out.name, &err);
    if (!out.ptr) ctx.fail(err);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    const size_t n = readListSize(j, ctx);
    // Sized once, so the slots that deferred references point to stay put.
    out.clear();
    out.resize(n);
    const std::string field = ctx.field;
    for (size_t i = 0; i < n; ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      FieldCodec<T>::read(listEntry(j, i), out[i], ctx);
    }
    ctx.field = field;
  }
};

}  // namespace bp
