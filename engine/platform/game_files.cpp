/*
 * Stores small named blobs as files in folder_, or in the memory_ map when no folder is set. Names
 * pass validName before either store is touched. Writes go to a temporary file that is synced and
 * then renamed over the target, so a failed write leaves the previous contents in place. Reads are
 * bounded by the caller's limit.
 */
#include "engine/platform/game_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace bp {

namespace {

// One write may take only part of the data: if 6 of 10 bytes go out, the next call starts at
// offset 6 with 4 left. An interrupted call is retried, while a zero result counts as failure so
// the loop cannot spin forever.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool GameFiles::validName(std::string_view name) {
  // Refusing a leading dot rules out "." and "..", and the character set below has no slash, so a
  // name cannot leave the folder.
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
  std::error_code ec;
  // The result is not checked here; if the folder is missing, the open below fails and reports it.
  std::filesystem::create_directories(*folder_, ec);
  const std::filesystem::path target = *folder_ / std::string(name);
  // Kept beside the target so the rename stays within one folder and replaces the old file in one
  // step.
  const std::filesystem::path temp = *folder_ / (std::string(name) + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot create ") + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete contents.
  const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close may overwrite errno, so the write's own cause is saved first.
  const int savedErrno = errno;
  ::close(fd);
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    error = std::string("cannot write ") + target.string() + ": " + std::strerror(ok ? errno : savedErrno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The rename itself is on disk once the folder is.
  if (const int dir = ::open(folder_->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::vector<uint8_t>> GameFiles::read(std::string_view name, size_t maxBytes, std::string& error) const {
  if (!validName(name)) {
    error = "not a plain file name";
    return std::nullopt;
  }
  if (!folder_) {
    auto it = memory_.find(name);
    // A missing entry leaves `error` untouched, which lets the caller tell absent from failed; the
    // folder branch does the same.
    if (it == memory_.end()) return std::nullopt;
    if (it->second.size() > maxBytes) {
      error = "larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
    return it->second;
  }
  const std::filesystem::path file = *folder_ / std::string(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxBytes) {
    error = ec ? "cannot read its size" : "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // Fails as well if the file shrank after its size was taken, so a short result is never
  // returned.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read it";
    return std::nullopt;
  }
  return bytes;
}

bool GameFiles::remove(std::string_view name) {
  if (!validName(name)) return false;
  if (!folder_) return memory_.erase(std::string(name)) > 0;
  std::error_code ec;
  // False covers both a missing file and a failed removal.
  return std::filesystem::remove(*folder_ / std::string(name), ec);
}

}  // namespace bp
