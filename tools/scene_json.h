#pragma once
// Small builders of scene-file JSON shared by the scene generators.

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// A JSON source of a generator: comments allowed, key order kept.
inline Json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str(), nullptr, true, /*ignore_comments=*/true);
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
