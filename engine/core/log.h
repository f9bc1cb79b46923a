#pragma once
// The debug log: one line per message, to stderr (or a file) and kept in memory so that tests
// can assert on what the game said.

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace bp {

class Log {
 public:
  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(std::string_view line);

  // Sends lines to this file instead of stderr. Returns false (and keeps stderr) if it cannot open.
  bool setFile(const std::filesystem::path& file);
  // Whether lines are also printed (stderr or the file). Tests switch printing off.
  void setEcho(bool echo) { echo_ = echo; }

  // The most recent lines, oldest first (at most kMemoryLines).
  const std::deque<std::string>& lines() const { return lines_; }
  // True when some kept line contains `text`.
  bool contains(std::string_view text) const;
  // Number of kept lines equal to `line` exactly.
  int count(std::string_view line) const;
  void clear() { lines_.clear(); }

  // Enough for a test to look back over a level; a game that runs for hours keeps no more (a
  // line is about 100 bytes, so this holds some 400 KB).
  static constexpr size_t kMemoryLines = 4096;

 private:
  std::deque<std::string> lines_;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

}  // namespace bp
