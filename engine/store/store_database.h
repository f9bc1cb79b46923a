#pragma once
// The store's SQLite file: one connection, its prepared statements and the table's format.
// Used only by store.cpp; SQLite's own header stays inside store_database.cpp.
//
// Table "store": key TEXT PRIMARY KEY (binary collation, so case-sensitive), type ('int' or
// 'float'), int_value, float_value.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bp {

struct StoreValue {
  enum class Type : uint8_t { Int, Float };
  Type type = Type::Int;
  int32_t i = 0;
  float f = 0.0f;

  static StoreValue ofInt(int32_t v) { return {Type::Int, v, 0.0f}; }
  static StoreValue ofFloat(float v) { return {Type::Float, 0, v}; }
  // Floats compare by their bits, so writing -0.0 over 0.0 (or NaN over NaN) is seen for what it is.
  bool sameAs(const StoreValue& other) const;
};

class StoreDatabase {
 public:
  enum class Status {
    Ok,
    Damaged,       // any other failure to open, read or write it: set it aside
    Busy,          // another process holds it, or memory ran out: leave it be, try again later
    NoPermission,  // the file or its folder may not be written: read it if possible, never set aside
    Full,          // the disk or a size limit refused the write: keep the changes, try again later
  };
  struct Outcome {
    Status status = Status::Ok;
    std::string message;
  };
  using RowFn = std::function<void(std::string_view key, const StoreValue& value)>;

  // Opens or creates the file, switches to WAL with synchronous=FULL, runs integrity_check, creates
  // the table and reads every row into `row`. Returns null (with `outcome` saying why) on failure;
  // rows already passed to `row` before a failure are then to be thrown away. A symbolic link is
  // not followed: it is refused as damaged.
  static std::unique_ptr<StoreDatabase> open(const std::filesystem::path& file, const RowFn& row,
                                             Outcome& outcome);
  // Reads every row of a store that may not be written (no table reads as no rows). Such a
  // database takes no writes.
  static std::unique_ptr<StoreDatabase> openReadOnly(const std::filesystem::path& file, const RowFn& row,
                                                     Outcome& outcome);
  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // Rows of a type this code does not know, skipped by open().
  int skippedRows() const { return skippedRows_; }

  // One write transaction: begin(), any puts and erases, commit(). On a false return, error()
  // says why and rollback() ends the transaction.
  bool begin();
  bool put(std::string_view key, const StoreValue& value);
  bool erase(std::string_view key);
  bool eraseAll();
  bool commit();
  void rollback();
  const std::string& error() const { return error_; }
  // What the last failed write means for the file.
  Status errorStatus() const { return errorStatus_; }

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  struct Finalize {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

  explicit StoreDatabase(sqlite3* db);
  // `name` is a path, or a "file:" URI when `uri`.
  static std::unique_ptr<StoreDatabase> openWith(const std::string& name, const RowFn& row, Outcome& outcome,
                                                 bool readOnly, bool uri);
  int prepare(const char* sql, Statement& out);
  int queryText(const char* sql, std::string& out);
  int loadRows(const RowFn& row);
  // Steps a write statement to the end and resets it; false (with error_ set) on failure.
  bool run(sqlite3_stmt* stmt);

  // Declared first so it is closed last, after the statements are finalized.
  std::unique_ptr<sqlite3, CloseDb> db_;
  Statement put_, erase_, eraseAll_, begin_, commit_, rollback_;
  std::string error_;
  Status errorStatus_ = Status::Ok;
  int skippedRows_ = 0;
};

}  // namespace bp
