#pragma once
// Reading the JSON sources of the scene generators: comments allowed, key order kept.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

inline nlohmann::ordered_json readJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::ordered_json::parse(s.str(), nullptr, true, /*ignore_comments=*/true);
}
