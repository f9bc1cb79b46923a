/*
 * Splits each message at its newlines and keeps the pieces in a bounded deque, which the searches
 * read; with echo on, each piece is also printed to the chosen file or stderr.
 */
#include "engine/core/log.h"

namespace bp {

Log::Log() = default;

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(std::string_view line) {
  // A message with embedded newlines still yields one line each, so the log stays greppable.
  size_t start = 0;
  while (true) {
    size_t end = line.find('\n', start);
    std::string_view part = line.substr(start, end == std::string_view::npos ? end : end - start);
    if (lines_.size() >= kMemoryLines) lines_.pop_front();
    lines_.emplace_back(part);
    if (echo_) {
      std::FILE* out = file_ ? file_ : stderr;
      std::fwrite(part.data(), 1, part.size(), out);
      std::fputc('\n', out);
      if (file_) std::fflush(file_);
    }
    // A message that ends in a newline thus adds an empty last line, and an empty message adds one
    // empty line.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

bool Log::setFile(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) return false;
  // The old file is closed only once the new one is open, so a failed call leaves the output as it
  // was.
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

int Log::count(std::string_view line) const {
  int n = 0;
  for (const auto& l : lines_) n += (l == line);
  return n;
}

}  // namespace bp
