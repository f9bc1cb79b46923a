#include "engine/store/store.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/store_database.h"

namespace bp {

namespace {

// Lets the tables be searched with a string_view without building a std::string per lookup.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using ValueTable = std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// The double that prints as the float's shortest form, so 20.4f appears in JSON as 20.4 (not
// 20.399999618530273) and still reads back as exactly 20.4f.
double jsonNumber(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char text[32];
  auto printed = std::to_chars(text, text + sizeof text, f);
  double d = 0.0;
  std::from_chars(text, printed.ptr, d);
  return d;
}

// "<name>.damaged-<unix seconds>", with ".2", ".3", ... if that name is taken already.
std::filesystem::path asideName(const std::filesystem::path& file) {
  std::string base = file.string() + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = base + "." + std::to_string(n);
  return candidate;
}

}  // namespace

struct Store::Impl {
  Impl(Log& l, std::filesystem::path f, bool disk) : log(l), file(std::move(f)), onDisk(disk) {}

  Log& log;
  std::filesystem::path file;
  bool onDisk;                          // false for inMemory()
  std::unique_ptr<StoreDatabase> db;    // null on disk when the file could not be opened
  ValueTable values;                    // what the game sees: the file plus pending changes
  KeySet dirty;                         // keys set or deleted since the last flush
  bool deleteAllPending = false;        // the file still holds keys deleted by deleteAll()
  bool failureLogged = false;           // one log line per run of failed flushes
  bool readOnly = false;                // read from a file that may not be written: never saved
  bool setAsideThisRun = false;         // the file was set aside once; the path now holds our fresh file
  bool clockStarted = false;            // flushIfDue has a time for the last flush
  double lastFlushSeconds = 0.0;

  std::unique_ptr<StoreDatabase> openFile(StoreDatabase::Outcome& outcome);
  bool moveAside(std::filesystem::path& aside);
  void openAtStart();
  bool setAsideAndRewrite(const std::string& why);
  void set(std::string_view key, const StoreValue& value);
  bool writePending();
  bool writeTransaction();
  void logFailure(std::string_view why);
};

std::unique_ptr<StoreDatabase> Store::Impl::openFile(StoreDatabase::Outcome& outcome) {
  values.clear();
  auto db = StoreDatabase::open(file, [this](std::string_view key, const StoreValue& value) {
    values.insert_or_assign(std::string(key), value);
  }, outcome);
  if (!db) values.clear();
  return db;
}

bool Store::Impl::moveAside(std::filesystem::path& aside) {
  aside = asideName(file);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) return false;
  // The journal files belong with the file they were written for: left behind, SQLite would
  // replay them into the new store.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path from = file.string() + suffix;
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, aside.string() + suffix, ec);
    if (ec && !std::filesystem::remove(from, ec)) return false;
  }
  return true;
}

namespace {

// A folder, pipe, socket, device or link where a file of ours should be: opening a pipe would
// block for ever, and a link could send our writes anywhere.
bool specialFileAt(const std::filesystem::path& file) {
  std::error_code ec;
  auto st = std::filesystem::symlink_status(file, ec);
  return !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st);
}

bool anythingAt(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

}  // namespace

void Store::Impl::openAtStart() {
  const std::string where = file.string();
  StoreDatabase::Outcome outcome;
  bool special = false;
  for (const char* suffix : {"", "-wal", "-shm"}) special = special || specialFileAt(file.string() + suffix);
  if (special)
    outcome = {StoreDatabase::Status::Damaged, "not a regular file"};
  else
    db = openFile(outcome);

  using Status = StoreDatabase::Status;
  // A failure with nothing on disk (a folder that cannot be made, say) has nothing to set aside.
  if (outcome.status == Status::Damaged && !anythingAt(file) && !special) outcome.status = Status::Busy;
  if (outcome.status == Status::Damaged) {
    log.write("store: cannot read " + where + ": " + outcome.message);
    std::filesystem::path aside;
    if (moveAside(aside)) {
      log.write("store: " + where + " is damaged; moved aside to " + aside.string() + "; starting from an empty store");
      db = openFile(outcome);
    } else {
      outcome.message = "it is damaged and could not be moved aside";
    }
  } else if (outcome.status == Status::NoPermission) {
    // The player still sees their progress; nothing they do this run is kept.
    const std::string why = outcome.message;
    db = StoreDatabase::openReadOnly(file, [this](std::string_view key, const StoreValue& value) {
      values.insert_or_assign(std::string(key), value);
    }, outcome);
    if (db) {
      readOnly = true;
      log.write("store: cannot save to " + where + " (" + why + "); progress is read but changes will not be saved");
      return;
    }
    values.clear();
  }
  if (!db) {
    log.write("store: cannot open " + where + " (" + outcome.message +
              "); starting from an empty store that will not be saved");
  } else if (int skipped = db->skippedRows(); skipped > 0) {
    log.write("store: " + where + ": ignored " + std::to_string(skipped) + " rows of unknown type");
  }
}

std::unique_ptr<Store> Store::open(const std::filesystem::path& file, Log& log) {
  auto impl = std::make_unique<Impl>(log, file, true);
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  impl->openAtStart();
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::unique_ptr<Store> Store::inMemory(Log& log) {
  return std::unique_ptr<Store>(new Store(std::make_unique<Impl>(log, std::filesystem::path(), false)));
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() { flush(); }

int Store::getInt(std::string_view key, int fallback) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end() || it->second.type != StoreValue::Type::Int) return fallback;
  return it->second.i;
}

float Store::getFloat(std::string_view key, float fallback) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end() || it->second.type != StoreValue::Type::Float) return fallback;
  return it->second.f;
}

void Store::setInt(std::string_view key, int value) { impl_->set(key, StoreValue::ofInt(value)); }
void Store::setFloat(std::string_view key, float value) { impl_->set(key, StoreValue::ofFloat(value)); }

void Store::Impl::set(std::string_view key, const StoreValue& value) {
  auto it = values.find(key);
  if (it == values.end()) {
    it = values.emplace(std::string(key), value).first;
  } else {
    // Editors write the same value every frame; that is no change to save.
    if (it->second.sameAs(value)) return;
    it->second = value;
  }
  if (!dirty.contains(key)) dirty.emplace(key);
}

bool Store::hasKey(std::string_view key) const { return impl_->values.contains(key); }

void Store::deleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  impl_->values.erase(it);
  if (!impl_->dirty.contains(key)) impl_->dirty.emplace(key);
}

void Store::deleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->deleteAllPending = true;
}

bool Store::hasPendingChanges() const { return impl_->deleteAllPending || !impl_->dirty.empty(); }

bool Store::flush() {
  // The caller did not say when this is; the next flushIfDue takes its own time for it.
  impl_->clockStarted = false;
  return impl_->writePending();
}

void Store::flushIfDue(double nowSeconds, double interval) {
  Impl& s = *impl_;
  if (!s.clockStarted) {
    s.clockStarted = true;
    s.lastFlushSeconds = nowSeconds;
  }
  if (!hasPendingChanges() || nowSeconds - s.lastFlushSeconds < interval) return;
  // A failed write counts too: it is retried after another interval, not every frame.
  s.writePending();
  s.lastFlushSeconds = nowSeconds;
}

bool Store::Impl::writePending() {
  if (!deleteAllPending && dirty.empty()) return true;
  if (onDisk) {
    if (readOnly) return false;  // said once when the store was opened
    if (!db && setAsideThisRun) {
      StoreDatabase::Outcome outcome;
      db = StoreDatabase::open(file, [](std::string_view, const StoreValue&) {}, outcome);
    }
    if (!db) {
      logFailure("the file could not be opened");
      return false;
    }
    if (!writeTransaction()) {
      db->rollback();
      const std::string why = db->error();
      if (db->errorStatus() == StoreDatabase::Status::Damaged && !setAsideThisRun) return setAsideAndRewrite(why);
      logFailure(why);
      return false;
    }
  }
  dirty.clear();
  deleteAllPending = false;
  failureLogged = false;
  return true;
}

// A file that refuses a write for a reason that will not pass (a table that is not ours, a
// corrupt page) would refuse every later one too: it goes aside once, and everything in memory,
// which is all the file held plus what changed since, goes to a fresh file.
bool Store::Impl::setAsideAndRewrite(const std::string& why) {
  db.reset();
  setAsideThisRun = true;
  std::filesystem::path aside;
  if (!moveAside(aside)) {
    logFailure(why + "; it could not be moved aside");
    return false;
  }
  log.write("store: cannot write " + file.string() + " (" + why + "); moved aside to " + aside.string() +
            "; the values in memory go to a fresh file");
  dirty.clear();
  for (const auto& entry : values) dirty.insert(entry.first);
  deleteAllPending = false;
  return writePending();
}

bool Store::Impl::writeTransaction() {
  if (!db->begin()) return false;
  if (deleteAllPending && !db->eraseAll()) return false;
  for (const std::string& key : dirty) {
    auto it = values.find(key);
    if (!(it == values.end() ? db->erase(key) : db->put(key, it->second))) return false;
  }
  return db->commit();
}

void Store::Impl::logFailure(std::string_view why) {
  if (failureLogged) return;
  failureLogged = true;
  log.write("store: cannot write " + file.string() + " (" + std::string(why) +
            "); changes are kept in memory and written later");
}

nlohmann::json Store::toJson() const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : impl_->values) {
    if (value.type == StoreValue::Type::Int)
      out[key] = value.i;
    else
      out[key] = jsonNumber(value.f);
  }
  return out;
}

const std::filesystem::path& Store::file() const { return impl_->file; }

}  // namespace bp
