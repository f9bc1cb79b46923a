/*
 * Wraps device storage and the background worker for components, which supply both the engine's
 * services and the log. A caller goes from localFolder to list to read; the last two return at
 * once with a pending result that the caller polls until it is done. A missing service shows up as
 * an empty return value, so each result has to be tested before the next step uses it.
 */
#include "game/frontend/plate_folder.h"

#include "engine/core/engine.h"

namespace plates {

namespace fs = std::filesystem;

std::optional<fs::path> localFolder(const bp::Component& c, const std::string& path) {
  const bp::DeviceStorage* storage = c.engine().service<bp::DeviceStorage>();
  auto folder = storage ? storage->map(path) : std::nullopt;
  if (!folder) c.debugLog("plate folder " + path + " is not in this device's shared storage");
  return folder;
}

std::shared_ptr<bp::Pending<bp::FolderListing>> list(const bp::Component& c, const fs::path& folder) {
  bp::BackgroundJobs* jobs = c.engine().service<bp::BackgroundJobs>();
  if (!jobs) c.debugLog("no background worker for the plate folder");
  return jobs ? bp::listFolderInBackground(*jobs, folder) : nullptr;
}

std::shared_ptr<bp::ImageRequest> read(const bp::Component& c, const fs::path& file, const fs::path& folder) {
  bp::BackgroundJobs* jobs = c.engine().service<bp::BackgroundJobs>();
  if (!jobs) c.debugLog("no background worker for the plate folder");
  return jobs ? bp::requestImage(*jobs, "file://" + file.string(), folder, kPlateSide) : nullptr;
}

void logSkipped(const bp::Component& c, const bp::FolderListing& listing) {
  // With 8 skipped entries, five get a line each and a last line reports 3 more, so a folder full
  // of other files cannot flood the log.
  constexpr size_t kShown = 5;
  for (size_t i = 0; i < listing.skipped.size() && i < kShown; ++i)
    c.debugLog("plate folder: skipped " + listing.skipped[i]);
  if (listing.skipped.size() > kShown)
    c.debugLog("plate folder: skipped " + std::to_string(listing.skipped.size() - kShown) + " more");
}

void logRefused(const bp::Component& c, const fs::path& file, const std::string& why) {
  c.debugLog("plate picture refused: " + file.filename().string() + ": " + why);
}

}  // namespace plates
