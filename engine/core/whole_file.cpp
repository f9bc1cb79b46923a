/*
 * Loads a file into a string under a size cap, and replaces a file's contents through a temporary
 * sibling that is renamed over it. Both functions report failure through a small local lambda that
 * fills the optional error text and gives the failing result. A write goes in a fixed order:
 * folder, temporary, data, optional flush, rename; failures after the temporary is made remove it.
 */
#include "engine/core/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define BP_POSIX_FILES 1
#endif

namespace bp {

std::optional<std::string> readWholeFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string* error) {
  auto fail = [&](std::string e) -> std::optional<std::string> {
    if (error) *error = std::move(e);
    return std::nullopt;
  };
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read " + file.string());
  // Checked before the string is allocated, so an oversized file costs no memory; exactly maxBytes
  // still passes.
  if (size > maxBytes)
    return fail(file.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
                std::to_string(maxBytes));
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open " + file.string());
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Only bad() counts: a file that shrank sets eof and fail, yet its bytes are kept.
  if (in.bad()) return fail("cannot read " + file.string());
  bytes.resize(static_cast<size_t>(in.gcount()));  // shorter if it shrank meanwhile
  return bytes;
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error, WriteSync sync) {
  namespace fs = std::filesystem;
  auto fail = [&](std::string e) {
    if (error) *error = std::move(e);
    return false;
  };
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // The result is not looked at here; a folder that could not be made shows up when the temporary
  // fails to open.
  fs::create_directories(folder, ec);
  fs::path temp = file;
  temp += ".tmp" + std::to_string(std::random_device{}());  // runs writing at once never share one
#if defined(BP_POSIX_FILES)
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + temp.string() + ": " + std::strerror(errno));
  bool ok = true;
  // write() may take only part: of 10 bytes it takes 6, so the next call offers the last 4. Empty
  // input skips the loop and leaves an empty file.
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // Must come before the rename, or a power cut could leave the final name on data that never
  // reached the disk.
  if (ok && sync == WriteSync::kDisk) ok = ::fsync(fd) == 0;
  // Saved at once, since close() and remove() may overwrite errno.
  const int why = errno;
  ::close(fd);
  if (!ok) {
    fs::remove(temp, ec);
    return fail("cannot write " + file.string() + ": " + std::strerror(why));
  }
#else
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o) return fail("cannot create " + temp.string());
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!o.flush()) {
      // Closed first because Windows refuses to delete an open file.
      o.close();
      fs::remove(temp, ec);
      return fail("cannot write " + file.string());
    }
  }
#endif
  fs::rename(temp, file, ec);
  if (ec) {
    // Copied out before remove() reuses ec.
    const std::string reason = ec.message();
    fs::remove(temp, ec);
    return fail("cannot write " + file.string() + ": " + reason);
  }
#if defined(BP_POSIX_FILES)
  // The rename itself is on the disk once its folder is.
  if (sync == WriteSync::kDisk)
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
#endif
  return true;
}

}  // namespace bp
