#pragma once
// The saved-state store: named 32-bit integers and floats, kept in SQLite.
//
// Reads and writes go to memory at once; flush() writes what changed since the last flush in one
// transaction. The engine flushes at most about once a second, at every scene change, and when the
// application pauses or quits. The database runs in WAL mode, so a process killed at any moment
// leaves a readable file holding everything flushed before.
//
// A file that cannot be opened or read for any reason but a lock held elsewhere, a refused
// permission or a full disk is moved aside (its name gains ".damaged-<unix time>"), the log says
// so, and the store starts empty; so is anything but a regular file in its place. A file whose
// writes fail for such a reason is moved aside at the first failed flush and everything in memory
// goes to a fresh one. A file that may be read but not written is read: the log says once that
// nothing will be saved.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace bp {

class Log;

class Store {
 public:
  // Opens or creates the store file (and its folder).
  static std::unique_ptr<Store> open(const std::filesystem::path& file, Log& log);
  // A store that never touches the disk, for tests and --no-save runs.
  static std::unique_ptr<Store> inMemory(Log& log);
  ~Store();  // flushes

  // Keys are case-sensitive. A key holds one type; reading it as the other type gives the default.
  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  void setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes pending changes in one transaction. Returns false (and logs) if the disk refused.
  bool flush();
  // Flushes if there are changes and at least `interval` seconds passed since the last flush.
  void flushIfDue(double nowSeconds, double interval = 1.0);
  bool hasPendingChanges() const;

  // Every key and value as one JSON object ({"Coins": 1400, "CarSeconds2": 20.4, ...}).
  nlohmann::json toJson() const;

  const std::filesystem::path& file() const;

 private:
  struct Impl;
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace bp
