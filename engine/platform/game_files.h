#pragma once
// Small files the game writes for itself (the best park of each level) in a folder under the data
// directory. A write goes to a temporary file that is flushed to disk and then renamed over the
// old one, so a crash leaves the old file or the new one, never half of one. Names are plain
// (letters, digits, '_', '-', '.'; no folders); anything else is refused. Without a folder (tests,
// runs without a data directory) the files live in memory for the run.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"

namespace bp {

class GameFiles : public Subsystem {
 public:
  GameFiles() = default;
  explicit GameFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Replaces `name` with `bytes`; false with `error` when it cannot (the old file stays).
  bool write(std::string_view name, std::span<const uint8_t> bytes, std::string& error);
  // The file's bytes; nullopt when it is absent, unreadable or larger than `maxBytes`.
  std::optional<std::vector<uint8_t>> read(std::string_view name, size_t maxBytes, std::string& error) const;
  bool remove(std::string_view name);

  static bool validName(std::string_view name);

 private:
  std::optional<std::filesystem::path> folder_;
  std::map<std::string, std::vector<uint8_t>, std::less<>> memory_;
};

}  // namespace bp
