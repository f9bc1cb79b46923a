#pragma once
// How a scene file's JSON value becomes a field's value. One FieldCodec per field type:
// bool, int, float, double, string, enums (by name or number; see EnumNames), Vec2/Vec3/Vec4,
// Quat (Euler degrees), Color ([r,g,b(,a)] in 0..1 or "#RRGGBB(AA)"), object and component
// references (a path of names), asset references (an asset name), and vectors of all of these.

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/core/value_limits.h"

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

template <class T, class = void>
struct FieldCodec {
  static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) out = j.get<long long>() == 1;
    else ctx.fail(std::string("expected true or false, got ") + jsonTypeName(j));
  }
};

template <>
struct FieldCodec<int> {
  static void read(const nlohmann::json& j, int& out, LoadContext& ctx) {
    const double v = readNumber(j, ctx);
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      ctx.fail("expected a 32-bit whole number, got " + j.dump());
    out = static_cast<int>(v);
  }
};

template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& out, LoadContext& ctx) {
    out = boundedFloat(readNumber(j, ctx), j, ctx);
  }
};

template <>
struct FieldCodec<double> {
  static void read(const nlohmann::json& j, double& out, LoadContext& ctx) {
    out = readNumber(j, ctx);
    boundedFloat(out, j, ctx);
  }
};

template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail(std::string("expected a string, got ") + jsonTypeName(j));
    out = j.get<std::string>();
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const nlohmann::json& j, E& out, LoadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      const auto s = j.get<std::string>();
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) {
          out = static_cast<E>(i);
          return;
        }
      std::string known;
      for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
      ctx.fail("unknown value '" + s + "' (one of: " + known + ")");
    }
    const double v = readNumber(j, ctx);
    if (v != std::floor(v) || v < 0 || v >= static_cast<double>(names.size()))
      ctx.fail("enum value out of range: " + j.dump());
    out = static_cast<E>(static_cast<int>(v));
  }
};

template <int N>
inline void readFloats(const nlohmann::json& j, float* out, LoadContext& ctx, int minCount = N) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
    ctx.fail("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
  for (size_t i = 0; i < j.size(); ++i) out[i] = boundedFloat(readNumber(j[i], ctx), j[i], ctx);
}

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) { readFloats<2>(j, &out.x, ctx); }
};
template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& out, LoadContext& ctx) { readFloats<3>(j, &out.x, ctx); }
};
template <>
struct FieldCodec<Vec4> {
  static void read(const nlohmann::json& j, Vec4& out, LoadContext& ctx) { readFloats<4>(j, &out.x, ctx); }
};
template <>
struct FieldCodec<Quat> {
  static void read(const nlohmann::json& j, Quat& out, LoadContext& ctx) {
    Vec3 e{};
    readFloats<3>(j, &e.x, ctx);
    out = eulerToQuat(e);
  }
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
    if (j.is_null()) return;
    if (!j.is_string()) ctx.fail(std::string("expected an object path, got ") + jsonTypeName(j));
    Ref<T>* slot = &out;
    ctx.deferRef(j.get<std::string>(), [slot](SceneObject* o) -> std::string {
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
    if (j.is_null()) return;
    if (!j.is_string()) ctx.fail(std::string("expected an asset name, got ") + jsonTypeName(j));
    out.name = j.get<std::string>();
    std::string err;
    out.ptr = ctx.assets().template load<T>(out.name, &err);
    if (!out.ptr) ctx.fail(err);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail(std::string("expected a list, got ") + jsonTypeName(j));
    // Sized once, so the slots that deferred references point to stay put.
    out.clear();
    out.resize(j.size());
    const std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      FieldCodec<T>::read(j[i], out[i], ctx);
    }
    ctx.field = field;
  }
};

}  // namespace bp
