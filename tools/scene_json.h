#pragma once
// Small builders of scene-file JSON shared by the scene generators.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// A list of scene values, for parameters that take a list (components, children, bindings).
// Written in braces, a list of one Json, `{x}`, is x itself to clang and a list of one to g++ when
// it becomes a Json; it is always a list of one when it becomes a JsonList, under every compiler.
// A Json that is already a list passes as it is; any other Json is a mistake and throws.
class JsonList {
 public:
  JsonList() = default;
  JsonList(std::initializer_list<Json> items) {
    for (const Json& item : items) json_.push_back(item);
  }
  JsonList(Json list) : json_(std::move(list)) {
    if (!json_.is_array()) throw std::logic_error("a list was expected, got " + json_.dump());
  }
  const Json& json() const& { return json_; }
  Json json() && { return std::move(json_); }
  bool empty() const { return json_.empty(); }
  auto begin() const { return json_.begin(); }
  auto end() const { return json_.end(); }

 private:
  Json json_ = Json::array();
};

// A JSON source of a generator: comments allowed, key order kept.
inline Json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str(), nullptr, true, /*ignore_comments=*/true);
}

// Writes `doc` to `path` (its folder made if missing), one space of indent a level, after a line
// "// `note`" where there is a note (who wrote the file, and what to edit instead).
inline void writeJson(const std::filesystem::path& path, const Json& doc, const std::string& note = {}) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  if (!note.empty()) out << "// " << note << "\n";
  out << doc.dump(1) << "\n";
}

// Rounded to `digits` decimals as Python's round() does: the nearest decimal of that many places
// to the exact double (ties to even), read back as the nearest double. The shop's and the
// vehicles' figures are rounded so; round3 (half away from zero, after scaling) can differ in the
// last place.
inline double roundTo(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return std::strtod(buf, nullptr);
}

inline double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
inline Json vec3(double x, double y, double z) { return Json::array({round3(x), round3(y), round3(z)}); }

// A box part of a merged mesh: centre (x, y, z), size (sx, sy, sz).
inline Json boxPart(double x, double y, double z, double sx, double sy, double sz, const std::string& colour,
                    double yaw = 0) {
  Json p = {{"mesh", "Box"}, {"position", vec3(x, y, z)}, {"scale", vec3(sx, sy, sz)}, {"color", colour}};
  if (yaw != 0) p["rotation"] = vec3(0, yaw, 0);
  return p;
}

// A part on the ground: centre (x, z), size (sx, sz), lifted to y with height sy.
inline Json part(double x, double z, double sx, double sz, double y, double sy, const std::string& colour) {
  return boxPart(x, y, z, sx, sy, sz, colour);
}
