#pragma once
// Reading a whole file into memory: its size first (refused over the caller's limit), then one
// read of that size straight into the string, with no stream copy in between.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace bp {

// The file's bytes; nullopt with `error` set ("cannot read F", "F is N bytes, over the limit of
// M", "cannot open F") when it is missing, too large or unreadable. A file that changes while it
// is read gives the bytes that were there, never more than maxBytes.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string* error = nullptr);

}  // namespace bp
