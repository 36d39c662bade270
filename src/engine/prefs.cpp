#include "engine/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {

struct Prefs::OpenFailure {
  std::string what;
  // True when the file itself is at fault (not a database, corrupt, wrong schema, unreadable):
  // it is moved aside. False when the moment is (busy, out of memory): the file is left alone.
  bool blamesFile;
};

namespace {

namespace fs = std::filesystem;

// The file format: prefs.kind tells which of ival and sval holds the value.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT)"
    " WITHOUT ROWID";

// One process owns the store; a short wait only covers a second instance that is closing.
constexpr int kBusyTimeoutMs = 50;

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, SqliteCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, SqliteCloser>;

using OpenFailure = Prefs::OpenFailure;

// True when an error code means the file's content is at fault rather than the moment.
bool damageCode(int primary) { return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT; }

// Whether this process may write the store's file and folder: when it may and SQLite still
// calls the file read-only, the file's own header says so, which is damage.
bool mayWrite(sqlite3* db) {
  const char* name = sqlite3_db_filename(db, "main");
  const fs::path file = name != nullptr ? fs::path(name) : fs::path();
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return !file.empty() && ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

OpenFailure failureOf(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  // The statements run while opening are fixed and known good, so a plain SQLITE_ERROR there
  // comes from the file ("unsupported file format", a malformed schema); so does a FORMAT,
  // SCHEMA or MISMATCH. READONLY on a file and folder we may write means the file's header
  // asks for it (a newer write version or a damaged one): blamed too.
  bool blamesFile = damageCode(primary) || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                    primary == SQLITE_PERM || primary == SQLITE_ERROR || primary == SQLITE_FORMAT ||
                    primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
  if (primary == SQLITE_READONLY && db != nullptr) blamesFile = mayWrite(db);
  return {db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), blamesFile};
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
std::string quoted(const fs::path& path) { return quoted(path.string()); }

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : "";
}

// Prepares `sql` and hands every row to `onRow`.
std::optional<OpenFailure> forEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const Statement statement(raw);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
  }
  return rc == SQLITE_DONE ? std::nullopt : std::optional(failureOf(db, rc));
}

// The first column of the first row: the verdict of quick_check, the mode journal_mode settled on.
std::optional<OpenFailure> queryText(sqlite3* db, const char* sql, std::string& firstColumn) {
  bool isFirst = true;
  return forEachRow(db, sql, [&](sqlite3_stmt* row) {
    if (isFirst) firstColumn = columnText(row, 0);
    isFirst = false;
  });
}

std::optional<OpenFailure> exec(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? std::nullopt : std::optional(failureOf(db, rc));
}

// Anything else in the table means the file is not ours, or not ours any more.
std::optional<OpenFailure> checkColumns(sqlite3* db) {
  std::string columns;
  const char* sql = "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid";
  auto failure = forEachRow(db, sql, [&](sqlite3_stmt* row) {
    columns += (columns.empty() ? "" : ", ") + columnText(row, 0) + " " + columnText(row, 1) +
               (sqlite3_column_int(row, 2) != 0 ? " PRIMARY KEY" : "");
  });
  if (failure || columns == "key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, sval TEXT") return failure;
  return OpenFailure{
      "table prefs is missing or has other columns (found: " + (columns.empty() ? std::string("none") : columns) + ")",
      true};
}

// Moves the file and its companions to the first "<file>.damaged-<N>" whose names are all
// free, so an earlier damaged copy is never overwritten. Returns an error text, or "" on success.
std::string moveAside(const fs::path& file, fs::path& aside) {
  constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
  const auto withSuffix = [](fs::path path, const std::string& suffix) { return path += suffix; };
  std::error_code error;
  for (int n = 1;; ++n) {
    aside = withSuffix(file, ".damaged-" + std::to_string(n));
    bool isTaken = fs::exists(aside, error);
    for (const char* companion : kCompanions) isTaken = isTaken || fs::exists(withSuffix(aside, companion), error);
    if (!isTaken) break;
  }
  // Companions go first: a -wal or -journal left next to the fresh store would be replayed into it.
  for (const char* companion : kCompanions) {
    const fs::path from = withSuffix(file, companion);
    if (fs::exists(from, error)) fs::rename(from, withSuffix(aside, companion), error);
    if (error) return error.message();
  }
  fs::rename(file, aside, error);
  return error ? error.message() : "";
}

}  // namespace

struct Prefs::Connection {
  Db db;  // declared first so the statements are finalized before it closes
  Statement begin, commit, rollback, put, erase;

  // Validates and loads before anything writes, so a damaged file is moved aside exactly as
  // found (its -shm aside: SQLite rebuilds that index from the -wal whenever it reads one).
  std::optional<OpenFailure> open(const fs::path& file, std::map<std::string, int>& ints,
                                  std::map<std::string, std::string>& strings);
  std::optional<OpenFailure> load(std::map<std::string, int>& ints, std::map<std::string, std::string>& strings);
  int prepare(Statement& statement, const char* sql);
  // Returns the SQLite error text, or "" when every write is committed; `damaged` tells
  // whether the failure blames the file's content.
  std::string write(const std::vector<Write>& writes, bool& damaged);
};

std::optional<OpenFailure> Prefs::Connection::open(const fs::path& file, std::map<std::string, int>& ints,
                                                   std::map<std::string, std::string>& strings) {
  sqlite3* raw = nullptr;
  // NOMUTEX: the store is used from one thread, like its maps.
  const int rc = sqlite3_open_v2(file.string().c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db.reset(raw);  // SQLite returns a handle even on failure, and it must be closed
  if (rc != SQLITE_OK) return failureOf(raw, rc);
  // A rejected file must not get its WAL checkpointed into it when this handle closes.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  std::string check;
  std::string tableCount;
  // No memory-mapped I/O: a file truncated or failing underneath would crash with SIGBUS
  // instead of returning an error.
  if (auto failure = exec(raw, "PRAGMA mmap_size=0")) return failure;
  // The full check, not quick_check: it also compares indexes with their tables, and for a
  // store of a few hundred rows it takes well under a millisecond.
  if (auto failure = queryText(raw, "PRAGMA integrity_check(1)", check)) return failure;
  if (check != "ok") return OpenFailure{"integrity_check: " + check, true};
  // A file whose header asks for a newer writer reads fine, and every write to it fails; SQLite
  // tells once it has read the header.
  if (sqlite3_db_readonly(raw, "main") == 1)
    return OpenFailure{"the file opens read-only: " + std::string(sqlite3_errstr(SQLITE_READONLY)), mayWrite(raw)};
  if (auto failure = queryText(raw, "SELECT count(*) FROM sqlite_master", tableCount)) return failure;
  const bool isFresh = tableCount == "0";
  if (!isFresh) {
    if (auto failure = checkColumns(raw)) return failure;
    if (auto failure = load(ints, strings)) return failure;
  }

  std::string journalMode;
  if (auto failure = queryText(raw, "PRAGMA journal_mode=WAL", journalMode)) return failure;
  if (journalMode != "wal") return OpenFailure{"cannot switch to WAL journal (got " + journalMode + ")", false};
  // In WAL mode NORMAL syncs at checkpoints only: a committed write survives the process being
  // killed (the OS holds it), and can be lost only to power loss or an OS crash. The store
  // promises the former, and a commit then costs no fsync.
  if (auto failure = exec(raw, "PRAGMA synchronous=NORMAL")) return failure;
  if (isFresh) {
    if (auto failure = exec(raw, kCreateTable)) return failure;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  // The handle still closes without a checkpoint: a session that writes nothing leaves the
  // -wal as it found it. The first write turns checkpoints back on (see write()).

  const std::pair<Statement*, const char*> kept[] = {
      {&begin, "BEGIN IMMEDIATE"},  // takes the write lock up front: a busy file fails before any write
      {&commit, "COMMIT"},
      {&rollback, "ROLLBACK"},
      {&put, "INSERT OR REPLACE INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)"},
      {&erase, "DELETE FROM prefs WHERE key = ?1"}};
  for (const auto& [statement, sql] : kept) {
    if (const int prepared = prepare(*statement, sql); prepared != SQLITE_OK) return failureOf(raw, prepared);
  }
  return std::nullopt;
}

std::optional<OpenFailure> Prefs::Connection::load(std::map<std::string, int>& ints,
                                                   std::map<std::string, std::string>& strings) {
  std::optional<OpenFailure> badRow;
  auto failure = forEachRow(db.get(), "SELECT key, kind, ival, sval FROM prefs", [&](sqlite3_stmt* row) {
    const std::string key = columnText(row, 0);
    // SQLite converts whatever a column holds when asked for another type: NULL or text read
    // as a number gives 0. Every column must hold its own type, or the row is damage.
    const bool typed = sqlite3_column_type(row, 0) == SQLITE_TEXT && sqlite3_column_type(row, 1) == SQLITE_INTEGER;
    const int kind = typed ? sqlite3_column_int(row, 1) : -1;
    const bool hasInt = sqlite3_column_type(row, 2) == SQLITE_INTEGER;
    const sqlite3_int64 number = hasInt ? sqlite3_column_int64(row, 2) : 0;
    if (kind == kKindInt && hasInt && number >= INT_MIN && number <= INT_MAX) {
      ints[key] = static_cast<int>(number);
    } else if (kind == kKindString && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
      strings[key] = columnText(row, 3);
    } else if (!badRow) {
      badRow = OpenFailure{"row " + quoted(key) + " holds no valid int or string value", true};
    }
  });
  return failure ? failure : badRow;
}

int Prefs::Connection::prepare(Statement& statement, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return rc;
}

std::string Prefs::Connection::write(const std::vector<Write>& writes, bool& damaged) {
  damaged = false;
  // Steps a kept statement and resets it at once, so it holds no lock or bound text afterwards.
  const auto run = [](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
  };
  const auto bindText = [](sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  };

  int rc = run(begin.get());
  for (auto pending = writes.begin(); rc == SQLITE_DONE && pending != writes.end(); ++pending) {
    sqlite3_stmt* statement = pending->kind == Write::Kind::Delete ? erase.get() : put.get();
    bindText(statement, 1, pending->key);
    if (pending->kind == Write::Kind::Int) {
      sqlite3_bind_int(statement, 2, kKindInt);
      sqlite3_bind_int(statement, 3, pending->intValue);
      sqlite3_bind_null(statement, 4);
    } else if (pending->kind == Write::Kind::String) {
      sqlite3_bind_int(statement, 2, kKindString);
      sqlite3_bind_null(statement, 3);
      bindText(statement, 4, pending->stringValue);
    }
    rc = run(statement);
  }
  if (rc == SQLITE_DONE) rc = run(commit.get());
  if (rc == SQLITE_DONE) {
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return "";
  }
  damaged = damageCode(rc & 0xff);
  std::string error = sqlite3_errmsg(db.get());  // taken before ROLLBACK replaces it
  if (sqlite3_get_autocommit(db.get()) == 0) run(rollback.get());
  return error;
}

Prefs::Prefs(fs::path file, Reporter report) : file_(std::move(file)), report_(std::move(report)) {}

Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs({}, {})); }

std::optional<OpenFailure> Prefs::connect() {
  // Loads into fresh maps so that a rejected file leaves nothing behind in memory.
  auto connection = std::make_unique<Connection>();
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  if (auto failure = connection->open(file_, ints, strings)) return failure;  // closes the file
  connection_ = std::move(connection);
  ints_ = std::move(ints);
  strings_ = std::move(strings);
  changed();
  return std::nullopt;
}

std::unique_ptr<Prefs> Prefs::open(const fs::path& file, Reporter report) {
  std::unique_ptr<Prefs> prefs(new Prefs(file, std::move(report)));
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  std::optional<OpenFailure> failure =
      error ? OpenFailure{"cannot create its folder: " + error.message(), false} : prefs->connect();
  if (failure && failure->blamesFile && fs::exists(file, error)) {
    fs::path aside;
    if (const std::string moveError = moveAside(file, aside); !moveError.empty()) {
      failure->what += "; cannot move it aside: " + moveError;
    } else {
      prefs->tell("prefs: store " + quoted(file) + " is damaged (" + failure->what + "); moved it to " + quoted(aside) +
                  " and started an empty store");
      failure = prefs->connect();
    }
  }
  if (failure) {
    prefs->isFileLost_ = true;
    prefs->tell("prefs: cannot use store " + quoted(file) + " (" + failure->what +
                "); keeping preferences in memory only, nothing will be saved");
  }
  return prefs;
}

bool Prefs::replaceDamaged(const std::string& what, const std::vector<Write>& writes) {
  connection_.reset();  // closes the damaged file before it moves
  fs::path aside;
  const std::string moveError = moveAside(file_, aside);
  // The new store gets this session's values and then the writes, so nothing known is lost.
  const std::map<std::string, int> ints = ints_;
  const std::map<std::string, std::string> strings = strings_;
  std::optional<OpenFailure> failure =
      moveError.empty() ? connect() : std::optional(OpenFailure{"cannot move it aside: " + moveError, false});
  std::vector<Write> all;
  for (const auto& [key, value] : ints) all.push_back({key, Write::Kind::Int, value});
  for (const auto& [key, value] : strings) all.push_back({key, Write::Kind::String, 0, value});
  all.insert(all.end(), writes.begin(), writes.end());
  bool damaged = false;
  std::string error = failure ? failure->what : connection_->write(all, damaged);
  ints_ = ints;
  strings_ = strings;
  changed();
  if (error.empty()) {
    tell("prefs: store " + quoted(file_) + " turned out damaged (" + what + "); moved it to " + quoted(aside) +
         " and saved this session's values in a new store");
    return true;
  }
  connection_.reset();
  isFileLost_ = true;
  tell("prefs: store " + quoted(file_) + " turned out damaged (" + what + ") and cannot be replaced (" + error +
       "); keeping preferences in memory only, nothing will be saved");
  return false;
}

fs::path Prefs::defaultFile() {
  // XDG base directories: an unset, empty or relative XDG_DATA_HOME is ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base;
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    base = dataHome;
  } else if (home != nullptr && *home != '\0') {
    base = fs::path(home) / ".local" / "share";
  }  // with neither, the working folder: better than no store
  return base / "smashbelt" / "prefs.db";
}

int Prefs::getInt(const std::string& key, int defaultValue) const {
  if (const Write* w = gathered(key)) return w->kind == Write::Kind::Int ? w->intValue : defaultValue;
  const auto found = ints_.find(key);
  return found != ints_.end() ? found->second : defaultValue;
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
  if (const Write* w = gathered(key)) return w->kind == Write::Kind::String ? w->stringValue : defaultValue;
  const auto found = strings_.find(key);
  return found != strings_.end() ? found->second : defaultValue;
}

bool Prefs::hasKey(const std::string& key) const {
  if (const Write* w = gathered(key)) return w->kind != Write::Kind::Delete;
  return ints_.count(key) != 0 || strings_.count(key) != 0;
}

int Prefs::getInt(const char* key, int defaultValue) const {
  const Remembered& r = remembered(key);
  return r.hasInt ? r.intValue : defaultValue;
}

bool Prefs::hasKey(const char* key) const { return remembered(key).hasAny; }

const Prefs::Remembered& Prefs::remembered(const char* key) const {
  Remembered& r = remembered_[(reinterpret_cast<std::uintptr_t>(key) >> 3) % remembered_.size()];
  if (r.text == key && r.version == version_ && std::strcmp(r.key.c_str(), key) == 0) return r;
  r.text = key;
  r.key = key;
  r.version = version_;
  // The same answers as the reads by std::string above.
  r.hasAny = hasKey(r.key);
  r.hasInt = false;
  r.intValue = 0;
  if (const Write* w = gathered(r.key)) {
    r.hasInt = w->kind == Write::Kind::Int;
    if (r.hasInt) r.intValue = w->intValue;
  } else if (const auto found = ints_.find(r.key); found != ints_.end()) {
    r.hasInt = true;
    r.intValue = found->second;
  }
  return r;
}

const Prefs::Write* Prefs::gathered(const std::string& key) const {
  if (!batch_) return nullptr;
  for (auto it = batch_->rbegin(); it != batch_->rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

Prefs::Batch::Batch(Prefs& prefs) : prefs_(prefs), isOuter_(!prefs.batch_) {
  if (isOuter_) prefs_.batch_.emplace();
  prefs_.changed();
}

Prefs::Batch::~Batch() { commit(); }

bool Prefs::Batch::commit() {
  if (isDone_ || !isOuter_) return isDone_ = true, true;
  isDone_ = true;
  std::vector<Write> writes = std::move(*prefs_.batch_);
  prefs_.batch_.reset();
  prefs_.changed();  // the gathered values no longer show, whether or not they land
  return prefs_.apply(writes);
}

bool Prefs::setInt(const std::string& key, int value) { return apply({{key, Write::Kind::Int, value}}); }

bool Prefs::setString(const std::string& key, const std::string& value) {
  return apply({{key, Write::Kind::String, 0, value}});
}

bool Prefs::deleteKey(const std::string& key) { return apply({{key, Write::Kind::Delete}}); }

bool Prefs::apply(const std::vector<Write>& writes) {
  if (batch_) {
    batch_->insert(batch_->end(), writes.begin(), writes.end());
    changed();
    return true;
  }
  if (writes.empty()) return true;
  const std::string what = writes.size() == 1 ? "write of " + quoted(writes.front().key)
                                              : "batch of " + std::to_string(writes.size()) + " writes";
  if (connection_ != nullptr) {
    bool damaged = false;
    if (const std::string error = connection_->write(writes, damaged); !error.empty()) {
      if (damaged) {
        if (!replaceDamaged(error, writes)) {
          for (const Write& write : writes) applyToMemory(write);  // the session plays on in memory
          return false;
        }
      } else {
        tell("prefs: " + what + " to " + quoted(file_) + " failed (" + error + "); nothing changed");
        return false;
      }
    }
  } else if (isFileLost_) {
    // Memory still takes the write so the session plays on; the caller learns it is not saved.
    tell("prefs: " + what + " not saved: store " + quoted(file_) + " could not be opened");
  }
  for (const Write& write : writes) applyToMemory(write);
  return !isFileLost_;
}

void Prefs::applyToMemory(const Write& write) {
  changed();
  ints_.erase(write.key);
  strings_.erase(write.key);
  if (write.kind == Write::Kind::Int) ints_[write.key] = write.intValue;
  if (write.kind == Write::Kind::String) strings_[write.key] = write.stringValue;
}

void Prefs::tell(const std::string& line) const {
  if (report_) report_(line);
}

}  // namespace engine
