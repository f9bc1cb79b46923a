#include "game/common/open_link.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"

namespace {

constexpr size_t kMaxAddress = 2048;
constexpr size_t kMaxLinksFile = 64 * 1024;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Hands a checked address to the platform (a headless run logs "open URL ADDRESS").
void platformOpen(bp::Engine& engine, std::string_view address) {
  if (auto* platform = engine.service<bp::Platform>())
    platform->openUrl(address);
  else
    engine.log().write("open URL " + std::string(address));
}

// The address as a log line may show it: control characters as "?", so that a refused address
// cannot write lines of its own into the log.
std::string printable(std::string_view address) {
  std::string out(address.substr(0, kMaxAddress));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace

bool isWebAddress(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddress) return false;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  std::string_view rest;
  if (startsWithNoCase(address, "https://"))
    rest = address.substr(8);
  else if (startsWithNoCase(address, "http://"))
    rest = address.substr(7);
  else
    return false;
  // A host comes first: not empty, and no credentials ("user@") in front of it.
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && host.find('@') == std::string_view::npos && host.front() != ':';
}

bool openLink(bp::Engine& engine, std::string_view address) {
  if (!isWebAddress(address)) {
    engine.log().write("refused to open URL " + printable(address));
    return false;
  }
  platformOpen(engine, address);
  return true;
}

std::string linkAddress(bp::Engine& engine, std::string_view name) {
  std::string error;
  const auto text = engine.assets().readText("settings/links.json", kMaxLinksFile, &error);
  if (!text) {
    engine.log().write("no link settings: " + error);
    return {};
  }
  const auto doc = nlohmann::json::parse(*text, nullptr, false, /*ignore_comments=*/true);
  const std::string key(name);
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) {
    engine.log().write("no link named '" + key + "' in settings/links.json");
    return {};
  }
  return doc[key].get<std::string>();
}
