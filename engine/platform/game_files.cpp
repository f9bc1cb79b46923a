/*
 * Keeps named byte blobs in a folder when one was given, otherwise in a map that lasts as long as
 * the object. Writing, reading and removing all check the name first and then pick the store, so
 * both stores accept the same names.
 */
#include "engine/platform/game_files.h"

#include <system_error>

#include "engine/core/whole_file.h"

namespace bp {

bool GameFiles::validName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..", which the character check below would let
  // through.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

bool GameFiles::write(std::string_view name, std::span<const uint8_t> bytes, std::string& error) {
  if (!validName(name)) {
    error = "not a plain file name";
    return false;
  }
  if (!folder_) {
    memory_[std::string(name)] = std::vector<uint8_t>(bytes.begin(), bytes.end());
    return true;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return writeWholeFile(*folder_ / std::string(name), text, &error, WriteSync::kDisk);
}

std::optional<std::vector<uint8_t>> GameFiles::read(std::string_view name, size_t maxBytes, std::string& error) const {
  if (!validName(name)) {
    error = "not a plain file name";
    return std::nullopt;
  }
  if (!folder_) {
    auto it = memory_.find(name);
    // An absent file leaves error untouched, so a caller that passed it in empty can tell absence
    // from a refusal.
    if (it == memory_.end()) return std::nullopt;
    if (it->second.size() > maxBytes) {
      error = "larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
    return it->second;
  }
  const std::filesystem::path file = *folder_ / std::string(name);
  std::error_code ec;
  // A failed status query also ends here, looking like an absent file.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::optional<std::string> text = readWholeFile(file, maxBytes, &error);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

bool GameFiles::remove(std::string_view name) {
  if (!validName(name)) return false;
  // The map's find takes a string_view through std::less<>, but erase by key needs a real string
  // here.
  if (!folder_) return memory_.erase(std::string(name)) > 0;
  std::error_code ec;
  // With ec passed, a filesystem failure returns false instead of throwing, the same result as for
  // an absent file.
  return std::filesystem::remove(*folder_ / std::string(name), ec);
}

}  // namespace bp
