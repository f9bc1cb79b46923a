// Every way a store file can be wrong, each in a child process of its own: the store starts, sets
// aside what cannot be used, logs, keeps what can be read, and never crashes or hangs.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "tests/engine/store/temp_folder.h"

namespace bp {
namespace {

using test::readBytes;
using test::writeBytes;
namespace fs = std::filesystem;

// What every case that keeps its data must read back, compared exactly. 20.5 has an exact binary
// form, so the float needs no tolerance.
const nlohmann::json kSaved = {{"Coins", 1400}, {"Currentlevel", 3}, {"CarSeconds2", 20.5}};

// A real store of several pages holding kSaved (plus filler), closed cleanly.
void writeGoodStore(const fs::path& file) {
  // There is no flush here: the values reach the file when `store` goes out of scope. The file is
  // therefore closed by the time a case starts to damage it.
  Log quiet;
  quiet.setEcho(false);
  auto store = Store::open(file, quiet);
  store->setInt("Coins", 1400);
  store->setInt("Currentlevel", 3);
  store->setFloat("CarSeconds2", 20.5f);
  for (int i = 0; i < 400; ++i) store->setInt("Filler" + std::to_string(i), i);
}

// Works on the file through SQLite directly, past the store's own rules. sqlite3_open creates a
// missing file, which is how the cases with a wrong schema begin without a good store.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The text belongs to SQLite, so it is copied before being freed, and the database is closed
    // before the throw.
    std::string message = err ? err : "?";
    sqlite3_free(err);
    sqlite3_close(db);
    throw std::runtime_error("fixture SQL failed: " + message);
  }
  sqlite3_close(db);
}

// Overwrites bytes in place. The length stays the same as long as the patch ends inside the file,
// and an offset past the end makes replace() throw.
void patch(const fs::path& file, size_t offset, const std::string& bytes) {
  std::string all = readBytes(file);
  all.replace(offset, bytes.size(), bytes);
  writeBytes(file, all);
}

// Selects what `check` demands at two moments: after opening, and after the first flush. The main
// difference is when the file may be set aside: at opening, at that flush, or not at all.
enum class Expect {
  Aside,     // set aside when opened; starts empty and saves to a fresh file
  Kept,      // opens with kSaved and saves
  Empty,     // opens with nothing (no store there yet) and saves
  WriteAside,  // opens with kSaved; the first flush sets it aside and writes everything afresh
  ReadOnly,  // opens with kSaved; says once it cannot save; nothing set aside
  NotSaved,  // cannot be read at all: empty, not saved, not set aside
  Any,       // some damage may pass as a smaller store; the invariants below still hold
};

// `make` runs in the parent before the fork and gets the path the store will open. It may leave
// nothing there, or put journal files and link targets beside it.
struct Case {
  std::string name;
  Expect expect;
  std::function<void(const fs::path& file)> make;
  bool unprivileged = false;  // permissions mean nothing to root: run as nobody
};

// Gives an empty string for an empty log, so it can be appended to any failure text.
std::string lines(const Log& log) {
  std::string all;
  for (const auto& l : log.lines()) all += "\n  " + l;
  return all;
}

// The journal files moved along with a store are left out, so one set-aside store counts as one
// entry. The search is not recursive, so a folder set aside is one entry as well.
std::vector<fs::path> asideEntries(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("save.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      found.push_back(e.path());
  }
  return found;
}

// Runs one case; returns what went wrong, or nothing.
std::string check(const Case& c, const fs::path& folder) {
  const fs::path file = folder / "save.db";
  Log log;
  log.setEcho(false);
  // symlink_status does not follow links, so links, folders and pipes leave `before` empty and
  // skip the byte comparison later. Reading a pipe here could also block.
  std::string before = fs::is_regular_file(fs::symlink_status(file)) ? readBytes(file) : "";
  auto store = Store::open(file, log);
  nlohmann::json seen = store->toJson();
  for (const char* filler : {"Filler0", "Filler1"}) seen.erase(filler);  // only some cases keep them
  nlohmann::json onlySaved = seen;
  // erase() returns the next element, so the loop header has no step of its own. What remains must
  // equal kSaved exactly, so a stray key fails a case just as a lost one does.
  for (auto it = onlySaved.begin(); it != onlySaved.end();)
    it = it.key().starts_with("Filler") ? onlySaved.erase(it) : std::next(it);
  auto aside = asideEntries(folder);
  // Recorded before the first flush, because a WriteAside case must show nothing here and one
  // entry later.
  const bool setAsideAtOpen = !aside.empty();
  const std::string logged = lines(log);

  auto expectAside = [&](bool want) -> std::string {
    if (setAsideAtOpen != want) return std::string(want ? "not set aside" : "set aside") + logged;
    if (want && !log.contains(" is damaged; moved aside to ")) return "no log line for the set-aside file" + logged;
    // Setting aside must preserve the damaged bytes exactly. This can be compared only where an
    // ordinary, non-empty file stood before.
    if (want && !before.empty() && fs::is_regular_file(aside[0]) && readBytes(aside[0]) != before)
      return "the set-aside copy differs from the damaged file";
    return "";
  };
  std::string problem;
  switch (c.expect) {
    case Expect::Aside:
    // Both start with no values, but only Aside may have moved the file. NotSaved must leave it in
    // place and say that it could not be opened.
    case Expect::NotSaved:
      if (!(problem = expectAside(c.expect == Expect::Aside)).empty()) return problem;
      if (!seen.empty()) return "starts with values: " + seen.dump();
      if (c.expect == Expect::NotSaved && !log.contains("store: cannot open ")) return "no log line" + logged;
      break;
    case Expect::Empty:
      if (!(problem = expectAside(false)).empty()) return problem;
      if (!seen.empty()) return "starts with values: " + seen.dump();
      if (!log.lines().empty()) return "logged" + logged;
      break;
    case Expect::Kept:
    case Expect::WriteAside:
    case Expect::ReadOnly:
      if (!(problem = expectAside(false)).empty()) return problem;
      if (onlySaved != kSaved) return "lost values: " + onlySaved.dump() + logged;
      break;
    case Expect::Any:
      // Damage may go unnoticed or cost some values, so those are not compared. A file that was
      // set aside, however, must not also supply values.
      if (setAsideAtOpen && !seen.empty()) return "set aside but starts with values";
      if (setAsideAtOpen && !log.contains(" is damaged; moved aside to ")) return "no log line" + logged;
      break;
  }

  // Play on: a change, a flush, a second flush.
  log.clear();
  store->setInt("Coins", 77);
  // Only the first flush is judged by its result. The second shows whether a failure is logged
  // again, and whether saving goes on after a move to a fresh file.
  const bool saved = store->flush();
  store->setInt("Stars", 2);
  store->flush();
  const bool wantSaved = c.expect != Expect::ReadOnly && c.expect != Expect::NotSaved;
  if (saved != wantSaved) return std::string(saved ? "saved" : "did not save") + lines(log);
  if (c.expect == Expect::WriteAside) {
    if (asideEntries(folder).size() != 1) return "not set aside at the first failed flush" + lines(log);
    if (!log.contains("; the values in memory go to a fresh file")) return "no log line for the fresh file" + lines(log);
  }
  // `logged` holds what was said at opening and `log` what came after. If the refusal was already
  // reported at opening, the flushes must be silent; otherwise a read-only store may add one line.
  // Nothing was saved, so these cases return before the reopening check.
  if (c.expect == Expect::ReadOnly || c.expect == Expect::NotSaved) {
    // Said once: when opening, or at the first refused flush.
    if (c.expect == Expect::ReadOnly && logged.find("cannot save to") != std::string::npos && !log.lines().empty())
      return "logged again on flush" + lines(log);
    if (c.expect == Expect::ReadOnly && log.lines().size() > 1) return "logged more than once" + lines(log);
    if (!asideEntries(folder).empty()) return "set aside";
    return "";
  }
  // The snapshot is taken before reset() closes the store, so the comparison below is between
  // memory and what really reached the file.
  const nlohmann::json memory = store->toJson();
  store.reset();

  // What was saved reads back whole, with nothing to complain about.
  Log again;
  again.setEcho(false);
  auto reopened = Store::open(file, again);
  // The rows of unknown types are still in the file after a save, so that one message may come up
  // again.
  for (const auto& line : again.lines())
    if (line.find("rows of unknown type") == std::string::npos) return "reopening logged" + lines(again);
  if (reopened->toJson() != memory) return "reopened " + reopened->toJson().dump() + " after saving " + memory.dump();
  return "";
}

// Runs `c` in a child (as nobody when asked and root), with an alarm against hangs.
std::string runIsolated(const Case& c, const fs::path& folder) {
  // The fork turns a crash into a signal the parent can report, and keeps a change of user out of
  // the test process. The result comes back as text through the pipe, with an empty text meaning
  // success.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // A hang ends with SIGALRM after 20 seconds and is then reported like any other death by
    // signal.
    alarm(20);
    std::string result;
    try {
      // The group is dropped first, because a process that has given up root can no longer change
      // it. When the tests do not run as root, the case simply runs as the current user.
      if (c.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        result = "SKIP";
      } else {
        result = check(c, folder);
      }
    } catch (const std::exception& e) {
      // An exception must not leave this block, or the child would carry on with the parent's test
      // code.
      result = std::string("threw ") + e.what();
    }
    if (write(fds[1], result.data(), result.size())) {}
    // _exit skips exit handlers and the stdio buffers copied from the parent, which would
    // otherwise be written out twice.
    _exit(0);
  }
  // The parent has to close its own writing end, or read() would never see the end of the data. It
  // also reads everything before waiting, since a child blocked on a full pipe would never exit.
  close(fds[1]);
  std::string result;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "child died of signal " + std::to_string(WTERMSIG(status)) + " " + result;
  return result;
}

// Nothing is written here: each case only stores a function that runs later. That is why the loops
// capture `cut`, `seed` and `fld` by value.
std::vector<Case> cases() {
  std::vector<Case> all;
  auto add = [&](std::string name, Expect e, std::function<void(const fs::path&)> make, bool unprivileged = false) {
    all.push_back({name, e, std::move(make), unprivileged});
  };
  auto good = [](const fs::path& f) { writeGoodStore(f); };
  add("a good store", Expect::Kept, good);
  add("no file yet", Expect::Empty, [](const fs::path&) {});
  add("an empty file", Expect::Empty, [](const fs::path& f) { writeBytes(f, ""); });

  // Truncations.
  for (size_t cut : {1u, 15u, 16u, 99u, 100u, 101u, 512u, 1024u, 4095u, 4096u, 4097u, 8192u}) {
    add("cut to " + std::to_string(cut) + " bytes", Expect::Any, [cut](const fs::path& f) {
      writeGoodStore(f);
      fs::resize_file(f, cut);
    });
  }
  add("cut to half", Expect::Aside, [](const fs::path& f) {
    writeGoodStore(f);
    fs::resize_file(f, fs::file_size(f) / 2);
  });

  // Random bytes, seeded so a failure repeats.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    add("random bytes, seed " + std::to_string(seed), Expect::Any, [seed](const fs::path& f) {
      writeGoodStore(f);
      std::string all = readBytes(f);
      std::mt19937 rng(seed);
      // The standard fixes the sequence of mt19937, and in an assignment the right side is
      // evaluated first. A seed therefore gives the same 40 writes everywhere, though some may hit
      // the same place.
      for (int i = 0; i < 40; ++i) all[rng() % all.size()] = static_cast<char>(rng());
      writeBytes(f, all);
    });
  }
  add("only random bytes", Expect::Aside, [](const fs::path& f) {
    std::mt19937 rng(7);
    std::string junk(9000, '\0');
    for (char& ch : junk) ch = static_cast<char>(rng());
    writeBytes(f, junk);
  });

  // Header fields.
  struct Field {
    const char* name;
    size_t offset;
    // Values with zero bytes are built with an explicit length, because a plain literal would end
    // at the first zero.
    std::string bytes;
    Expect expect;
  };
  // Offsets are those of the SQLite file header, whose numbers are big-endian: 00 00 00 09 is 9. A
  // write version SQLite does not know still allows reading, hence ReadOnly, while an unknown read
  // version forbids both.
  static const Field fields[] = {
      {"magic string", 0, "SQLite format 4", Expect::Aside},
      {"page size 3", 16, std::string("\x00\x03", 2), Expect::Aside},
      {"write version 9", 18, "\x09", Expect::ReadOnly},
      {"read version 9", 19, "\x09", Expect::Aside},
      {"reserved bytes 255", 20, "\xff", Expect::Aside},
      {"payload fractions", 21, "\x10\x10\x10", Expect::Aside},
      {"schema format 9", 44, std::string("\x00\x00\x00\x09", 4), Expect::Aside},
      {"text encoding 9", 56, std::string("\x00\x00\x00\x09", 4), Expect::Any},
      {"page count huge", 28, "\x7f\xff\xff\xff", Expect::Any},
      {"freelist trunk past the end", 32, std::string("\x00\x10\x00\x00", 4), Expect::Any},
  };
  for (const Field& fld : fields)
    add(fld.name, fld.expect, [fld](const fs::path& f) {
      writeGoodStore(f);
      patch(f, fld.offset, fld.bytes);
    });

  // Wrong schemas and rows.
  add("a table of another shape", Expect::Aside,
      [](const fs::path& f) { runSql(f, "CREATE TABLE store (name TEXT, value BLOB); INSERT INTO store VALUES ('a', 1)"); });
  add("a view under the table's name", Expect::Aside, [](const fs::path& f) {
    // The view has columns named key, type, int_value and float_value, so this case turns on its
    // not being a table, not on missing columns.
    runSql(f, "CREATE TABLE other (a); CREATE VIEW store AS SELECT a AS key, a AS type, a AS int_value, "
              "a AS float_value FROM other");
  });
  add("a trigger that rejects every write", Expect::WriteAside, [](const fs::path& f) {
    writeGoodStore(f);
    // Reading still works, so opening finds nothing wrong and the trouble appears at the first
    // flush. The triggers live inside the file, so a fresh one is free of them.
    runSql(f, "CREATE TRIGGER no_insert BEFORE INSERT ON store BEGIN SELECT RAISE(ABORT, 'no'); END;"
              "CREATE TRIGGER no_delete BEFORE DELETE ON store BEGIN SELECT RAISE(ABORT, 'no'); END;");
  });
  add("rows of unknown types and ranges", Expect::Kept, [](const fs::path& f) {
    writeGoodStore(f);
    // An unknown type, a number above the int32 limit of 2147483647, text stored as an int and a
    // blob stored as a float. None of the four may appear as a value, and the good rows must
    // survive them.
    runSql(f, "INSERT INTO store VALUES ('Odd', 'string', NULL, 'x'), ('Big', 'int', 99999999999, NULL), "
              "('Text', 'int', 'seven', NULL), ('Blob', 'float', NULL, x'00ff')");
  });
  add("a foreign table beside ours", Expect::Kept, [](const fs::path& f) {
    writeGoodStore(f);
    runSql(f, "CREATE TABLE visitors (x); INSERT INTO visitors VALUES (1)");
  });

  // Journal files.
  add("a garbage WAL", Expect::Kept, [](const fs::path& f) {
    writeGoodStore(f);
    // Written after the store has closed, so it looks like a leftover journal. SQLite ignores a
    // WAL whose header is not valid.
    writeBytes(f.string() + "-wal", std::string(5000, '\x37'));
  });
  add("a garbage shared-memory file", Expect::Kept, [](const fs::path& f) {
    writeGoodStore(f);
    writeBytes(f.string() + "-shm", std::string(40000, '\x11'));
  });
  add("a WAL of another database", Expect::Aside, [](const fs::path& f) {
    writeGoodStore(f);
    fs::path other = f.string() + ".other";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
    // Copied while the other database is still open, because closing its last connection removes
    // its WAL. Unlike the garbage above, this journal is valid in itself, so SQLite can take its
    // pages for ours.
    fs::copy_file(other.string() + "-wal", f.string() + "-wal");
    sqlite3_close(db);
    fs::remove(other);
  });
  add("a folder as the WAL", Expect::Aside, [](const fs::path& f) {
    writeGoodStore(f);
    fs::create_directory(f.string() + "-wal");
  });
  add("a pipe as the shared-memory file", Expect::Aside, [](const fs::path& f) {
    writeGoodStore(f);
    // Opening a pipe can wait for its other end, so a store that did so would run into the alarm.
    mkfifo((f.string() + "-shm").c_str(), 0600);
  });

  // Special files.
  add("a folder", Expect::Aside, [](const fs::path& f) { fs::create_directory(f); });
  add("a pipe", Expect::Aside, [](const fs::path& f) { mkfifo(f.c_str(), 0600); });
  add("a link to a good store", Expect::Aside, [](const fs::path& f) {
    // The link is refused although its target is a good store. The target's name does not match
    // the set-aside pattern, so it is not counted as an entry.
    writeGoodStore(f.string() + ".elsewhere");
    fs::create_symlink(f.string() + ".elsewhere", f);
  });
  add("a dangling link", Expect::Aside, [](const fs::path& f) { fs::create_symlink(f.string() + ".nowhere", f); });

  // Permissions.
  add("a read-only file", Expect::ReadOnly, [](const fs::path& f) {
    writeGoodStore(f);
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }, true);
  add("a good store in a read-only folder", Expect::ReadOnly, [](const fs::path& f) {
    writeGoodStore(f);
    // The file itself stays writable. What is missing is permission to create journal files beside
    // it or to rename it.
    fs::permissions(f, fs::perms::all);
    fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  }, true);
  add("an unreadable file", Expect::NotSaved, [](const fs::path& f) {
    writeGoodStore(f);
    // Being unreadable is no proof of damage, so the file must stay where it is.
    fs::permissions(f, fs::perms::none);
  }, true);
  return all;
}

TEST(StoreDamageTable, EveryCaseStartsSetsAsideWhatItMustAndNeverCrashes) {
  test::TempFolder root;
  int n = 0;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    fs::path folder = root / ("case" + std::to_string(n++));
    fs::create_directories(folder);
    // Runs with the parent's full rights, before ownership and user change.
    c.make(folder / "save.db");
    if (c.unprivileged) {
      // Nobody must be able to reach the folder and own the file the case made.
      fs::permissions(root.path(), fs::perms::all);
      if (geteuid() == 0) {
        // lchown changes a link itself and not its target. The iterator leaves out the folder it
        // starts from, so that one is changed separately below.
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
          if (lchown(e.path().c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
        }
        if (chown(folder.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
      }
    }
    std::string result = runIsolated(c, folder);
    if (result == "SKIP") {
      std::cout << "skipped (cannot drop privileges): " << c.name << "\n";
      continue;
    }
    // A failed expectation does not stop the loop, so one run reports every failing case.
    EXPECT_EQ(result, "") << c.name;
    // Gives back the write permission a case may have taken away, without which an ordinary user
    // could not delete the folder's contents.
    fs::permissions(folder, fs::perms::all);
  }
}

}  // namespace
}  // namespace bp
