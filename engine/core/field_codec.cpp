/*
 * Reads JSON values into fields and reports bad ones by throwing a LoadError that says where the
 * value stands. Plain values are written at once. References take two steps: a reader empties the
 * field and queues its path with an assignment, and resolveRefs() later looks up the objects and
 * fills the fields in. Between the two steps the queue holds the fields' addresses, so the fields
 * must neither move nor be freed before resolveRefs() has run.
 */
#include "engine/core/field_codec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/value_limits.h"

#include <optional>
#include <unordered_map>

namespace bp {

const char* jsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

double readNumber(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.fail(std::string("expected a number, got ") + jsonTypeName(j));
  const double v = j.get<double>();
  if (!std::isfinite(v)) ctx.fail("number is not finite");
  return v;
}

// Null leaves the reference empty and queues nothing. A path is only noted here, since its object
// may come later in the load than the field that names it.
void readObjectRef(const nlohmann::json& j, Ref<SceneObject>& out, LoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) ctx.fail(std::string("expected an object path, got ") + jsonTypeName(j));
  Ref<SceneObject>* slot = &out;
  ctx.deferRef(j.get<std::string>(), [slot](SceneObject* o) -> std::string {
    *slot = o;
    return "";
  });
}

Component* componentOf(SceneObject& o, bool (*matches)(Component*)) {
  for (auto& c : o.components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

// Names must match exactly, including case. With three names the numbers 0, 1 and 2 are accepted,
// while 3, -1 and 1.5 fail the load.
size_t readEnumIndex(const nlohmann::json& j, const std::string_view* names, size_t count, LoadContext& ctx) {
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    for (size_t i = 0; i < count; ++i)
      if (names[i] == s) return i;
    std::string known;
    for (size_t i = 0; i < count; ++i) known += (known.empty() ? "" : ", ") + std::string(names[i]);
    ctx.fail("unknown value '" + s + "' (one of: " + known + ")");
  }
  const double v = readNumber(j, ctx);
  if (v != std::floor(v) || v < 0 || v >= static_cast<double>(count)) ctx.fail("enum value out of range: " + j.dump());
  return static_cast<size_t>(v);
}

std::optional<std::string> readNameOrNull(const nlohmann::json& j, const char* what, LoadContext& ctx) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) ctx.fail(std::string("expected ") + what + ", got " + jsonTypeName(j));
  return j.get<std::string>();
}

size_t readListSize(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.fail(std::string("expected a list, got ") + jsonTypeName(j));
  return j.size();
}

// Does no bounds check: i must be below what readListSize() gave for the same value.
const nlohmann::json& listEntry(const nlohmann::json& j, size_t i) { return j[i]; }

void FieldCodec<bool>::read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
  if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) out = j.get<long long>() == 1;
  else ctx.fail(std::string("expected true or false, got ") + jsonTypeName(j));
}

void FieldCodec<int>::read(const nlohmann::json& j, int& out, LoadContext& ctx) {
  const double v = readNumber(j, ctx);
  // A double holds every 32-bit integer exactly, so going through one loses nothing, and 3.0
  // passes as 3. The range is tested before the cast, because casting a value that does not fit is
  // undefined.
  if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    ctx.fail("expected a 32-bit whole number, got " + j.dump());
  out = static_cast<int>(v);
}

void FieldCodec<float>::read(const nlohmann::json& j, float& out, LoadContext& ctx) {
  out = boundedFloat(readNumber(j, ctx), j, ctx);
}

void FieldCodec<double>::read(const nlohmann::json& j, double& out, LoadContext& ctx) {
  out = readNumber(j, ctx);
  // The result is dropped on purpose: out keeps its double precision instead of being rounded to a
  // float.
  boundedFloat(out, j, ctx);
}

void FieldCodec<std::string>::read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) ctx.fail(std::string("expected a string, got ") + jsonTypeName(j));
  out = j.get<std::string>();
}

namespace {
// Fills N floats in a row starting at out. Callers pass the address of x, so the vector types must
// keep their members adjacent and in order.
template <int N>
void readFloats(const nlohmann::json& j, float* out, LoadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != N)
    ctx.fail("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
  for (size_t i = 0; i < j.size(); ++i) out[i] = boundedFloat(readNumber(j[i], ctx), j[i], ctx);
}
}  // namespace

void FieldCodec<Vec2>::read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) { readFloats<2>(j, &out.x, ctx); }
void FieldCodec<Vec3>::read(const nlohmann::json& j, Vec3& out, LoadContext& ctx) { readFloats<3>(j, &out.x, ctx); }
void FieldCodec<Vec4>::read(const nlohmann::json& j, Vec4& out, LoadContext& ctx) { readFloats<4>(j, &out.x, ctx); }

// The file gives three angles, so a list of four quaternion components is refused.
void FieldCodec<Quat>::read(const nlohmann::json& j, Quat& out, LoadContext& ctx) {
  Vec3 e{};
  readFloats<3>(j, &e.x, ctx);
  out = eulerToQuat(e);
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Reports failure by returning false, without throwing, and writes out only once the whole value
// has been read, so a bad colour leaves the old one in place.
bool parseColor(const nlohmann::json& j, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 1, so a colour given without it is opaque.
    float ch[4] = {1, 1, 1, 1};
    const size_t pairs = (s.size() - 1) / 2;
    for (size_t n = 0; n < pairs; ++n) {
      const size_t i = 1 + 2 * n;
      const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      // For "#FF8000" the second pair starts at index 3: "80" is 8 * 16 + 0 = 128, which gives
      // about 0.502.
      ch[n] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    const double v = j[i].get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too. Values
    // above 1 or below 0 pass.
    if (!(std::abs(v) <= value_limits::kMaxMagnitude)) return false;
    c[i] = static_cast<float>(v);
  }
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
  if (!parseColor(j, out))
    ctx.fail("expected a colour like \"#RRGGBB\" or [r, g, b, a], got " + j.dump());
}

Assets& LoadContext::assets() const { return engine.assets(); }

// Gives, for example, "a.json: object 'Car': Wheel.size", or "a.json: object 'Car': size" when no
// component is set.
std::string LoadContext::where() const {
  std::string w = file + ": object '" + objectPath + "'";
  if (!component.empty()) w += ": " + component;
  if (!field.empty()) w += (component.empty() ? ": " : ".") + field;
  return w;
}

// Never returns. The readers rely on this: they use a value right after the check that calls
// fail().
void LoadContext::fail(const std::string& what) const { throw LoadError(where() + ": " + what); }

void LoadContext::deferRef(std::string path, std::function<std::string(SceneObject*)> assign) {
  // The place is written out now, because component and field will have moved on to other values
  // by the time the reference is resolved.
  fixups_.push_back(Fixup{std::move(path), scope, where(), std::move(assign)});
}

namespace {
// Scene::findByPath walks every object of the scene; a scene's load resolves hundreds of
// references, so their roots are indexed by name once. Same answers: roots in scene order, the
// first whose subtree holds the rest of the path.
class RootsByName {
 public:
  explicit RootsByName(const Scene& scene) {
    for (const auto& o : scene.objects())
      if (!o->transform().parent() && !o->destroyPending()) roots_[o->name()].push_back(o.get());
  }
  // "/Cars/Bus/Door" looks up the roots named "Cars" and searches each for "Bus/Door". Several
  // roots may share a name, so a miss in one goes on to the next.
  SceneObject* find(std::string_view path) const {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    auto it = roots_.find(path.substr(0, slash));
    if (it == roots_.end()) return nullptr;
    for (SceneObject* root : it->second) {
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

 private:
  // The keys are views, not copies: the names must stay unchanged for as long as the index is
  // used.
  std::unordered_map<std::string_view, std::vector<SceneObject*>> roots_;
};
}  // namespace

void LoadContext::resolveRefs() {
  std::optional<RootsByName> roots;
  for (auto& f : fixups_) {
    SceneObject* target = nullptr;
    // With a scope, paths start from that object and "." means the object itself; otherwise they
    // start from the scene's roots.
    if (f.scope) {
      if (f.path == ".")
        target = f.scope;
      else if (Transform* t = f.scope->transform().find(f.path))
        target = &t->gameObject();
    } else {
      // Built at the first path that needs it, so a load with only scoped references never walks
      // the scene.
      if (!roots) roots.emplace(scene);
      target = roots->find(f.path);
    }
    if (!target) throw LoadError(f.where + ": no object '" + f.path + "'");
    // The assignment can still refuse the object found, as when it lacks the component the field
    // asks for.
    const std::string err = f.assign(target);
    if (!err.empty()) throw LoadError(f.where + ": '" + f.path + "': " + err);
  }
  // Reached only when every reference was filled in; a throw above leaves the queue as it was.
  fixups_.clear();
}

}  // namespace bp
