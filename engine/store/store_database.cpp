#include "engine/store/store_database.h"

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>

namespace bp {

namespace {

// float_value has no declared type on purpose: a REAL column would store whole numbers as
// integers on disk and lose the sign of -0.0. SQLite turns NaN into NULL, read back as NaN.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS store ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, int_value INTEGER, float_value"
    ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, int_value, float_value FROM store";
constexpr const char* kPut =
    "INSERT OR REPLACE INTO store (key, type, int_value, float_value) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kErase = "DELETE FROM store WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM store";

// Another process (a second copy of the game, a backup tool) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// What a failure means for the file. Only a lock held by someone else, a refused permission
// and a full disk leave it in place: anything else (not a database, corrupt, a header SQLite
// does not support, a table that is not ours or rejects writes, a folder in its place) would
// fail the same way on every run, so the file is set aside. A write that fails on the device
// (SQLite reports a file size limit as an I/O error) would fail on a fresh file too: it waits.
StoreDatabase::Status classify(int rc, int sysErrno, bool writing) {
  using S = StoreDatabase::Status;
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return S::Busy;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return S::NoPermission;
    case SQLITE_FULL:
      return S::Full;
    case SQLITE_IOERR:
      if (writing) return S::Full;
      break;
    default:
      break;
  }
  if (sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS) return S::NoPermission;
  if (sysErrno == ENOSPC || sysErrno == EFBIG || sysErrno == EDQUOT) return S::Full;
  return S::Damaged;
}

}  // namespace

bool StoreValue::sameAs(const StoreValue& other) const {
  if (type != other.type) return false;
  if (type == Type::Int) return i == other.i;
  return std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(other.f);
}

void StoreDatabase::CloseDb::operator()(sqlite3* db) const { sqlite3_close(db); }
void StoreDatabase::Finalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

StoreDatabase::StoreDatabase(sqlite3* db) : db_(db) {}
StoreDatabase::~StoreDatabase() = default;

std::unique_ptr<StoreDatabase> StoreDatabase::open(const std::filesystem::path& file, const RowFn& row,
                                                   Outcome& outcome) {
  return openWith(file.string(), row, outcome, false, false);
}

std::unique_ptr<StoreDatabase> StoreDatabase::openReadOnly(const std::filesystem::path& file, const RowFn& row,
                                                           Outcome& outcome) {
  if (auto db = openWith(file.string(), row, outcome, true, false)) return db;
  if (outcome.status != Status::NoPermission) return nullptr;
  // A WAL file in a folder we may not write has no shared-memory file and cannot get one. Read
  // it as an unchanging file instead: nothing else writes there either.
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char hex[] = "0123456789abcdef";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return openWith(uri + "?immutable=1", row, outcome, true, true);
}

std::unique_ptr<StoreDatabase> StoreDatabase::openWith(const std::string& name, const RowFn& row,
                                                       Outcome& outcome, bool readOnly, bool uri) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_NOFOLLOW | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (uri) flags |= SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  // SQLite hands out a handle even when opening fails; owning it at once closes it on every path.
  std::unique_ptr<StoreDatabase> db(new StoreDatabase(raw));
  // A file that fails below is set aside as it was found: closing must not fold its journal in.
  if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto fail = [&](int code, Status status, std::string message) {
    outcome.status = status;
    outcome.message = message.empty() ? sqlite3_errstr(code) : std::move(message);
    return nullptr;
  };
  auto failWith = [&](int code) {
    int sysErrno = raw ? sqlite3_system_errno(raw) : 0;
    return fail(code, classify(code, sysErrno, false), raw ? sqlite3_errmsg(raw) : "");
  };
  if (rc != SQLITE_OK) return failWith(rc);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // Everything is read and checked before anything is written, so a file that is set aside is
  // set aside exactly as it was found.
  std::string text;
  // The full check: the quick one passes keys out of order, and a write to such a file lands
  // beside the old row instead of over it (the next start reads the old value). A store is a few
  // pages, so it costs nothing.
  if ((rc = db->queryText("PRAGMA integrity_check", text)) != SQLITE_OK) return failWith(rc);
  if (text != "ok") return fail(SQLITE_CORRUPT, Status::Damaged, "integrity_check: " + text);
  std::string tables, ours;
  if ((rc = db->queryText("SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK ||
      (rc = db->queryText("SELECT count(*) FROM sqlite_master WHERE name = 'store' AND type = 'table'", ours)) !=
          SQLITE_OK)
    return failWith(rc);
  // Tables but none of ours: another program's database, or a journal from one replayed over ours.
  if (ours == "0" && tables != "0") return fail(SQLITE_ERROR, Status::Damaged, "it holds no store table");
  if (ours != "0" && (rc = db->loadRows(row)) != SQLITE_OK) return failWith(rc);
  if (readOnly) {
    outcome = {};
    return db;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if ((rc = db->queryText("PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return failWith(rc);
  if ((rc = db->queryText("PRAGMA synchronous=FULL", text)) != SQLITE_OK) return failWith(rc);
  if ((rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return failWith(rc);

  if ((rc = db->prepare(kPut, db->put_)) != SQLITE_OK || (rc = db->prepare(kErase, db->erase_)) != SQLITE_OK ||
      (rc = db->prepare(kEraseAll, db->eraseAll_)) != SQLITE_OK ||
      (rc = db->prepare("BEGIN IMMEDIATE", db->begin_)) != SQLITE_OK ||
      (rc = db->prepare("COMMIT", db->commit_)) != SQLITE_OK ||
      (rc = db->prepare("ROLLBACK", db->rollback_)) != SQLITE_OK)
    return failWith(rc);

  outcome = {};
  return db;
}

int StoreDatabase::prepare(const char* sql, Statement& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  out.reset(stmt);
  return rc;
}

int StoreDatabase::queryText(const char* sql, std::string& out) {
  Statement stmt;
  int rc = prepare(sql, stmt);
  if (rc != SQLITE_OK) return rc;
  out.clear();
  rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    if (const unsigned char* t = sqlite3_column_text(stmt.get(), 0)) out = reinterpret_cast<const char*>(t);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int StoreDatabase::loadRows(const RowFn& row) {
  Statement stmt;
  int rc = prepare(kSelectAll, stmt);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* s = stmt.get();
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string_view keyView(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    auto type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    std::string_view typeView = type ? type : "";
    if (typeView == "int" && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        row(keyView, StoreValue::ofInt(static_cast<int32_t>(v)));
        continue;
      }
    } else if (typeView == "float") {
      int column = sqlite3_column_type(s, 3);
      if (column == SQLITE_NULL) {
        row(keyView, StoreValue::ofFloat(std::numeric_limits<float>::quiet_NaN()));
        continue;
      }
      if (column == SQLITE_FLOAT || column == SQLITE_INTEGER) {
        // Every value written here came from a float, so narrowing it back is exact.
        row(keyView, StoreValue::ofFloat(static_cast<float>(sqlite3_column_double(s, 3))));
        continue;
      }
    }
    ++skippedRows_;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool StoreDatabase::run(sqlite3_stmt* stmt) {
  if (!stmt) {
    // A read-only database has no write statements (binding to none is a harmless no-op).
    error_ = "the store is open read-only";
    errorStatus_ = Status::NoPermission;
    return false;
  }
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  errorStatus_ = classify(rc, sqlite3_system_errno(db_.get()), true);
  error_ = sqlite3_errmsg(db_.get());
  if (error_.empty() || error_ == "not an error") error_ = sqlite3_errstr(rc);
  return false;
}

bool StoreDatabase::begin() { return run(begin_.get()); }
bool StoreDatabase::commit() { return run(commit_.get()); }
bool StoreDatabase::eraseAll() { return run(eraseAll_.get()); }

void StoreDatabase::rollback() {
  // A failed COMMIT may already have ended the transaction.
  if (!sqlite3_get_autocommit(db_.get())) {
    std::string keep = error_;
    run(rollback_.get());
    error_ = std::move(keep);
  }
}

namespace {
// A null pointer would bind SQL NULL, so the empty key gets a real (empty) text.
void bindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}
}  // namespace

bool StoreDatabase::put(std::string_view key, const StoreValue& value) {
  sqlite3_stmt* s = put_.get();
  bindKey(s, key);
  if (value.type == StoreValue::Type::Int) {
    sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int(s, 3, value.i);
    sqlite3_bind_null(s, 4);
  } else {
    sqlite3_bind_text(s, 2, "float", 5, SQLITE_STATIC);
    sqlite3_bind_null(s, 3);
    if (std::isnan(value.f))
      sqlite3_bind_null(s, 4);
    else
      sqlite3_bind_double(s, 4, static_cast<double>(value.f));
  }
  return run(s);
}

bool StoreDatabase::erase(std::string_view key) {
  sqlite3_stmt* s = erase_.get();
  bindKey(s, key);
  return run(s);
}

}  // namespace bp
