#pragma once
// A file's bytes, read-only, for as long as this lives. On POSIX systems the file is mapped, so
// only the pages read count against the process's memory and no read calls are made; elsewhere
// it is read whole. A mapped file that is cut short while mapped is out of our hands, so map only
// files the game ships or the system keeps (fonts), which are replaced, never rewritten in place.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace bp {

class MappedFile {
 public:
  // nullptr, with `error` set, when the file cannot be opened or read.
  static std::unique_ptr<MappedFile> open(const std::filesystem::path& file, std::string& error);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  MappedFile() = default;
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::string copy_;  // the bytes, where nothing is mapped
};

}  // namespace bp
