#pragma once
// The device's shared storage, where the player keeps pictures of their own ("/mnt/sdcard/" on a
// phone). On a desktop it is the folder "shared" under the data directory (which --data-dir
// moves), so a folder the game names on the device is found there.
//
// Listing a folder from outside the game is careful: only regular files directly in it count, a
// symbolic link only if it stays inside the folder, and the names come sorted, so "file 0" is
// the same file on every run and every platform.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/background_jobs.h"
#include "engine/core/subsystem.h"

namespace bp {

// A subsystem only so that the engine owns it and finds it by type; it has no frame hooks.
class DeviceStorage : public Subsystem {
 public:
  // `root` is where the device's "/mnt/sdcard/" lives on this machine.
  explicit DeviceStorage(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  // The local folder for a device path ("/mnt/sdcard/Pictures/" -> ROOT/Pictures); nullopt for
  // a path outside shared storage or one that climbs out of it ("..").
  std::optional<std::filesystem::path> map(std::string_view devicePath) const;

 private:
  std::filesystem::path root_;
};

struct FolderListing {
  bool exists = false;                       // the folder is there (and is a folder)
  std::vector<std::filesystem::path> files;  // full paths, sorted by name
  std::vector<std::string> skipped;          // "NAME: why", for the log
};

// Caps a listing, so that a folder of millions of entries cannot run away.
inline constexpr size_t kMaxListedEntries = 100000;

// Creates `folder` and its parents; false if it cannot.
bool makeFolder(const std::filesystem::path& folder);

// Lists `folder` now (on the calling thread).
FolderListing listFolder(const std::filesystem::path& folder);
// Lists `folder` on the worker.
std::shared_ptr<Pending<FolderListing>> listFolderInBackground(BackgroundJobs& jobs, std::filesystem::path folder);

// Whether `file`, once every symbolic link is followed, is inside `folder` (itself resolved).
bool staysInside(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace bp
