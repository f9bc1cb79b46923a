/*
 * Gives read-only access to a whole file's bytes through one pointer and size, by mapping it on
 * Unix-like systems and by reading it into memory elsewhere. A failure returns null with the
 * reason in `error`.
 */
#include "engine/core/mapped_file.h"

#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define BP_MAP_FILES 1
#endif

namespace bp {

std::unique_ptr<MappedFile> MappedFile::open(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<MappedFile> m(new MappedFile);
#if defined(BP_MAP_FILES)
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + file.string();
    return nullptr;
  }
  struct stat st {};
  // A directory also opens with O_RDONLY, so the type is checked here.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot read " + file.string();
    return nullptr;
  }
  m->size_ = static_cast<size_t>(st.st_size);
  // mmap rejects a length of 0, so an empty file skips it and still succeeds, with size 0.
  if (m->size_ > 0) {
    void* p = mmap(nullptr, m->size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      ::close(fd);
      error = "cannot map " + file.string();
      return nullptr;
    }
    m->data_ = static_cast<const unsigned char*>(p);
    // Set only once the mapping exists: after an earlier return the destructor must not unmap.
    m->mapped_ = true;
  }
  ::close(fd);  // the mapping keeps the file
  return m;
#else
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return nullptr;
  }
  m->copy_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // Points into copy_, which must stay unchanged from here on.
  m->data_ = reinterpret_cast<const unsigned char*>(m->copy_.data());
  m->size_ = m->copy_.size();
  return m;
#endif
}

MappedFile::~MappedFile() {
#if defined(BP_MAP_FILES)
  if (mapped_) munmap(const_cast<unsigned char*>(data_), size_);
#endif
}

}  // namespace bp
