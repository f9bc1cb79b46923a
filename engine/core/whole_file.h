#pragma once
// Reading a whole file into memory: its size first (refused over the caller's limit), then one
// read of that size straight into the string, with no stream copy in between. Writing one whole
// or not at all.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bp {

// The file's bytes; nullopt with `error` set ("cannot read F", "F is N bytes, over the limit of
// M", "cannot open F") when it is missing, too large or unreadable. A file that changes while it
// is read gives the bytes that were there, never more than maxBytes.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string* error = nullptr);

// How far a write must have gone before it counts as done.
enum class WriteSync {
  kCache,  // a cache the next run can do without: renamed into place, left to the system
  kDisk,  // the player's own files: flushed to the disk, and the rename with them
};

// Writes `bytes` under a temporary name beside `file`, then renames it over `file`, so that a
// reader (another run, or this one after a crash) sees the old file or the new, never a part;
// makes the folder. False with `error` ("cannot create T: why", "cannot write F: why") when it
// could not; the old file is then as it was.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr,
                    WriteSync sync = WriteSync::kCache);

}  // namespace bp
