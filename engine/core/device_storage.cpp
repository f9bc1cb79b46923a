/*
 * Maps device paths to a local root and lists the folders there. map() works on the text of a path
 * alone, while listFolder() asks the disk and lets staysInside() decide on symbolic links. File
 * system errors are taken as error codes, so they end in false or a shorter listing.
 */
#include "engine/core/device_storage.h"

#include <algorithm>
#include <system_error>

namespace bp {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kDeviceRoot = "/mnt/sdcard/";
}

std::optional<fs::path> DeviceStorage::map(std::string_view devicePath) const {
  if (!devicePath.starts_with(kDeviceRoot) || devicePath.find('\0') != std::string_view::npos) return std::nullopt;
  // Folding comes first, so "a/../b" becomes "b" and is allowed, while "a/../../b" becomes "../b"
  // and is refused below.
  const fs::path rest = fs::path(devicePath.substr(kDeviceRoot.size())).lexically_normal();
  // A doubled slash ("/mnt/sdcard//x") leaves an absolute rest, and joining that would drop root_.
  if (rest.is_absolute()) return std::nullopt;
  for (const auto& part : rest)
    if (part == "..") return std::nullopt;
  return rest.empty() || rest == "." ? root_ : root_ / rest;
}

bool staysInside(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  const fs::path base = fs::canonical(folder, ec);
  if (ec) return false;
  // Compared part by part, so "/data/shared2" is not inside "/data/shared"; the folder itself does
  // not count either.
  const auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
  return b == base.end() && r != real.end();
}

bool makeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories() also returns false for a folder that already exists, so its result is not
  // used.
  return !ec && fs::is_directory(folder, ec);
}

FolderListing listFolder(const fs::path& folder) {
  FolderListing out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  out.exists = true;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  size_t seen = 0;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (++seen > kMaxListedEntries) {
      out.skipped.push_back("more than " + std::to_string(kMaxListedEntries) + " entries: the rest");
      break;
    }
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    std::error_code e;
    const fs::file_status own = fs::symlink_status(p, e);
    if (e) continue;
    if (fs::is_symlink(own) && !staysInside(p, folder)) {
      out.skipped.push_back(name + ": a symbolic link out of the folder");
      continue;
    }
    if (!fs::is_regular_file(fs::status(p, e)) || e) {
      out.skipped.push_back(name + (fs::is_directory(fs::status(p, e)) ? ": a directory" : ": not a regular file"));
      continue;
    }
    out.files.push_back(p);
  }
  std::sort(out.files.begin(), out.files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return out;
}

std::shared_ptr<Pending<FolderListing>> listFolderInBackground(BackgroundJobs& jobs, fs::path folder) {
  auto pending = std::make_shared<Pending<FolderListing>>();
  // The job holds its own share of pending and its own path, so the caller may drop both.
  jobs.post([pending, folder = std::move(folder)] {
    pending->slot() = listFolder(folder);
    pending->finish();
  });
  return pending;
}

}  // namespace bp
