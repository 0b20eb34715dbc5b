// The SQLite preference store: opening with damage recovery, the kept prepared statements, and
// the one-store-per-directory registry.
#include "platform/prefs/PlayerPrefs.h"

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "core/DataDir.h"
#include "core/Debug.h"

namespace {

// Every open store by its directory, so a second Open of the same directory shares the first
// store instead of opening a second connection that could interleave with it. Entries carry the
// process id: a forked child must open its own connection, never use its parent's.
struct RegistryEntry {
  pid_t process = 0;
  std::weak_ptr<PrefsStore> store;
};

// The process id, kept current across fork by an at-fork handler: getpid is a system call, and
// every store access checks that the store belongs to this process.
pid_t& CachedPid() {
  static pid_t pid = [] {
    pthread_atfork(nullptr, nullptr, [] { CachedPid() = getpid(); });
    return getpid();
  }();
  return pid;
}

pid_t ThisProcess() { return CachedPid(); }

#ifdef __EMSCRIPTEN__
// In the page the data folder is copied to the browser's storage after every frame that wrote,
// each changed file whole: a rollback journal keeps that to the small database file, where a
// write-ahead log would grow to megabytes between checkpoints and be stored again every time.
constexpr const char* JournalMode = "delete";
#else
constexpr const char* JournalMode = "wal";
#endif

int64_t MonotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::map<std::string, RegistryEntry>& Registry() {
  static std::map<std::string, RegistryEntry> stores;
  return stores;
}

std::string RegistryKey(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(directory, error), error);
  if (error) full = directory;
  return full.lexically_normal().string();
}

// Runs one statement that may answer one text row (a pragma); answers SQLITE_OK, or the result
// code of the failure with its message in error.
int Exec(sqlite3* db, const char* sql, std::string* firstRow, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return rc;
  }
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && firstRow != nullptr) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Only what SQLite itself calls damage: the file is not a database, or its pages are corrupt. A
// lock, a full disk, an I/O or permission error says nothing about the file's contents.
bool IsDamage(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file path as the path of a file: URI ("%", "?" and "#" escaped).
std::string UriPath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[static_cast<unsigned char>(c) >> 4];
      out += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

constexpr const char* CreatePrefs =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Copies every key and value that can be read from source's "prefs" into target's (our own
// shape, never the source's: its other columns, triggers or a view in its place would make the
// copy refuse writes too). A key stored twice (no unique key) keeps the row read last. Answers
// whether anything could be read.
bool CopyRows(sqlite3* target, sqlite3* source) {
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(source, "SELECT CAST(key AS TEXT), value FROM prefs WHERE key IS NOT NULL", -1, &read,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(read);
    return false;
  }
  sqlite3_stmt* write = nullptr;
  if (sqlite3_prepare_v2(target,
                         "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                         "excluded.value",
                         -1, &write, nullptr) != SQLITE_OK) {
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return false;
  }
  std::string ignored;
  Exec(target, "BEGIN", nullptr, ignored);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
    sqlite3_bind_value(write, 1, sqlite3_column_value(read, 0));
    sqlite3_bind_value(write, 2, sqlite3_column_value(read, 1));
    sqlite3_step(write);
    sqlite3_reset(write);
  }
  Exec(target, "COMMIT", nullptr, ignored);
  sqlite3_finalize(write);
  sqlite3_finalize(read);
  // Rows read before a damaged page are kept all the same.
  return rc == SQLITE_DONE;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Moves file and its -wal and -shm companions to "<file>.damaged-<stamp>[-n]"; answers the new
// name of the main file (empty when there was no main file).
std::filesystem::path MoveAside(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  const std::string base = file.string() + ".damaged-" + TimeStamp();
  std::string aside = base;
  for (int n = 1; std::filesystem::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, error);
  if (error) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path companion = file.string() + suffix;
    if (std::filesystem::exists(companion, error)) std::filesystem::rename(companion, aside + suffix, error);
  }
  return aside;
}

// Who hears that the store went to memory: the game's notice to the player, installed from above.
// A store that falls back before anyone listens is told to the first listener.
struct Trouble {
  std::function<void()> listener;
  bool unheard = false;
};

Trouble& TheTrouble() {
  static Trouble trouble;
  return trouble;
}

void ReportTrouble() {
  Trouble& trouble = TheTrouble();
  if (trouble.listener) {
    trouble.listener();
  } else {
    trouble.unheard = true;
  }
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path directory_) : directory(std::move(directory_)) {}

PrefsStore::~PrefsStore() { CloseDatabase(); }

std::shared_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& directory) {
  const std::string key = RegistryKey(directory);
  auto& registry = Registry();
  if (auto it = registry.find(key); it != registry.end() && it->second.process == ThisProcess()) {
    if (auto open = it->second.store.lock()) return open;
  }

  std::shared_ptr<PrefsStore> store(new PrefsStore(directory));
  std::error_code dirError;
  std::filesystem::create_directories(directory, dirError);
  const std::filesystem::path file = store->DatabasePath();
  std::string error;
  // A lock, a full disk or an I/O error may pass (another start finishing its set-up, space
  // freed): a few tries, briefly, before the store gives up on the file for this run.
  OpenResult result = OpenResult::Unavailable;
  for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(OpenRetryPauseMillis));
    result = store->OpenDatabase(file, error);
    if (result != OpenResult::Unavailable) break;
  }
  if (result == OpenResult::Damaged) {
    // Only a file SQLite calls damaged is moved aside, and never deleted.
    const std::filesystem::path aside = MoveAside(file);
    std::string freshError;
    if (!aside.empty() && store->OpenDatabase(file, freshError) == OpenResult::Ok) {
      Debug::LogError(
          Debug::Format("PlayerPrefs: the store {0} is damaged ({1}); moved it to {2} and started a fresh store",
                        {file.string(), error, aside.string()}));
    } else {
      store->FallBackToMemory(freshError.empty() ? error : freshError, false);
    }
  } else if (result == OpenResult::Unavailable) {
    store->FallBackToMemory(error, true);
  }
  registry[key] = RegistryEntry{ThisProcess(), store};
  return store;
}

PrefsStore::OpenResult PrefsStore::OpenDatabase(const std::filesystem::path& file, std::string& error) {
  CloseDatabase();
  const bool memory = file == ":memory:";
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    CloseDatabase();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(db, 1);
  std::string mode;
  std::string check;
  const std::string journal = std::string("PRAGMA journal_mode = ") + JournalMode;
  // NORMAL in WAL mode: a commit is in the log file at once (a killed process loses nothing);
  // Save() adds the syncs that guard against power loss.
  const struct {
    const char* sql;
    std::string* row;
  } setUp[] = {
      // Short while opening: a file still locked after this is tried again, then left alone.
      {"PRAGMA busy_timeout = 500", nullptr}, {journal.c_str(), &mode}, {"PRAGMA synchronous = NORMAL", nullptr},
      {"PRAGMA integrity_check", &check},     {CreatePrefs, nullptr},
  };
  for (const auto& step : setUp) {
    rc = Exec(db, step.sql, step.row, error);
    if (rc != SQLITE_OK) {
      CloseDatabase();
      return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (step.row == &check && check != "ok") {
      error = "integrity check: " + check;
      CloseDatabase();
      return OpenResult::Damaged;
    }
  }
  // A file that opened read-only, or that cannot take its journal, is whole but not writable.
  if ((!memory && mode != JournalMode) || sqlite3_db_readonly(db, "main") == 1) {
    error =
        sqlite3_db_readonly(db, "main") == 1 ? "the file is read-only" : std::string("no ") + JournalMode + " journal";
    CloseDatabase();
    return OpenResult::Unavailable;
  }
  if (Exec(db, "PRAGMA busy_timeout = 2000", nullptr, error) != SQLITE_OK || !PrepareStatements(error)) {
    CloseDatabase();
    return OpenResult::Unavailable;
  }
  return OpenResult::Ok;
}

bool PrefsStore::PrepareStatements(std::string& error) {
  const struct {
    Statement* statement;
    const char* sql;
  } statements[] = {
      {&select, "SELECT value FROM prefs WHERE key = ?1"},
      {&upsert,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&exists, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&remove, "DELETE FROM prefs WHERE key = ?1"},
      {&removeAll, "DELETE FROM prefs"},
      {&begin, "BEGIN"},
      {&commit, "COMMIT"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &s.statement->handle, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db);
      return false;
    }
  }
  return true;
}

void PrefsStore::FallBackToMemory(const std::string& reason, bool copyTheFile) {
  // What the player has is kept when it can be read: from the open connection after a failed
  // write, or from the file itself (read-only and without taking any lock) when it would not open.
  sqlite3* source = nullptr;
  if (db != nullptr) {
    EndRead();
    source = db;
    db = nullptr;
  } else if (copyTheFile) {
    std::error_code error;
    if (std::filesystem::is_regular_file(DatabasePath(), error)) {
      const std::string uri = "file:" + UriPath(DatabasePath().string()) + "?mode=ro&immutable=1";
      if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(source);
        source = nullptr;
      }
    }
  }
  // The old connection's statements go with it; the copy gets its own.
  for (Statement* s : {&select, &upsert, &exists, &remove, &removeAll, &begin, &commit}) {
    sqlite3_finalize(s->handle);
    s->handle = nullptr;
  }
  inMemory = true;
  std::string memoryError;
  OpenDatabase(":memory:", memoryError);
  bool kept = false;
  if (source != nullptr && db != nullptr) kept = CopyRows(db, source);
  if (source != nullptr) sqlite3_close_v2(source);
  Debug::LogError(
      Debug::Format("PlayerPrefs: cannot save to {0} ({1}); playing on in memory{2}, nothing more is saved this run",
                    {DatabasePath().string(), reason, kept ? " from the stored progress" : ""}));
  ReportTrouble();
}

void PrefsStore::CloseDatabase() {
  EndRead();
  for (Statement* s : {&select, &upsert, &exists, &remove, &removeAll, &begin, &commit}) {
    sqlite3_finalize(s->handle);
    s->handle = nullptr;
  }
  if (db != nullptr) sqlite3_close_v2(db);
  db = nullptr;
}

void PrefsStore::BeginRead() {
  if (writeDepth > 0) return;  // the write transaction reads its own writes
  const int64_t now = MonotonicMicros();
  if (reading && now - readSinceMicros < MaxSnapshotAgeMicros) return;
  EndRead();
  if (begin.handle == nullptr) return;
  const int rc = sqlite3_step(begin.handle);
  sqlite3_reset(begin.handle);
  if (rc == SQLITE_DONE) {
    reading = true;
    readSinceMicros = now;
  }
}

void PrefsStore::EndRead() {
  if (!reading) return;
  reading = false;
  if (commit.handle == nullptr) return;
  sqlite3_step(commit.handle);
  sqlite3_reset(commit.handle);
  // A read-only transaction always ends; should COMMIT fail anyway, leave no transaction behind.
  if (db != nullptr && sqlite3_get_autocommit(db) == 0) {
    std::string error;
    Exec(db, "ROLLBACK", nullptr, error);
  }
}

sqlite3_stmt* PrefsStore::BindKey(Statement& statement, std::string_view key) {
  if (statement.handle == nullptr) return nullptr;
  BindKey(statement.handle, key);
  return statement.handle;
}

void PrefsStore::BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Resets a kept statement on every path out of a read or write.
namespace {
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    if (statement != nullptr) {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  }
};
}  // namespace

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
  BeginRead();
  sqlite3_stmt* s = BindKey(select, key);
  ResetOnExit reset{s};
  if (s == nullptr || sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(s, 0);
  if (value < INT32_MIN || value > INT32_MAX) return defaultValue;
  return static_cast<int32_t>(value);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
  BeginRead();
  sqlite3_stmt* s = BindKey(select, key);
  ResetOnExit reset{s};
  if (s == nullptr || sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) != SQLITE_FLOAT) return defaultValue;
  return static_cast<float>(sqlite3_column_double(s, 0));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  BeginRead();
  sqlite3_stmt* s = BindKey(select, key);
  ResetOnExit reset{s};
  if (s == nullptr || sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const unsigned char* text = sqlite3_column_text(s, 0);
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
}

bool PrefsStore::Write(const Change& change) {
  EndRead();  // the write commits on its own, at once
  // A group that already lost a write is rolled back at its end; a later write of it must not
  // reach the file on its own (SQLite may have ended the transaction with the failed statement).
  if (writeDepth > 0 && groupFailed) return false;
  const bool deleting = change.kind == Change::Kind::Delete || change.kind == Change::Kind::DeleteAll;
  for (int pass = 0; pass < 2; ++pass) {
    Statement& statement = change.kind == Change::Kind::Delete      ? remove
                           : change.kind == Change::Kind::DeleteAll ? removeAll
                                                                    : upsert;
    sqlite3_stmt* s = statement.handle;
    if (s == nullptr) return false;
    if (change.kind != Change::Kind::DeleteAll) BindKey(s, change.key);
    switch (change.kind) {
      case Change::Kind::Int:
        sqlite3_bind_int64(s, 2, change.number);
        break;
      case Change::Kind::Float:
        sqlite3_bind_double(s, 2, change.real);
        break;
      case Change::Kind::Text:
        sqlite3_bind_text(s, 2, change.text.data(), static_cast<int>(change.text.size()), SQLITE_STATIC);
        break;
      case Change::Kind::Delete:
      case Change::Kind::DeleteAll:
        break;
    }
    const int rc = sqlite3_step(s);
    // The key is named, never the value: values may be anything the game stores.
    const std::string reason =
        rc == SQLITE_DONE
            ? std::string()
            : Debug::Format("could not {0} '{1}': {2}",
                            {deleting ? "delete" : "write", change.kind == Change::Kind::DeleteAll ? "*" : change.key,
                             sqlite3_errmsg(db)});
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) {
      if (writeDepth == 0) {
        Committed();
      } else if (!inMemory) {
        groupChanges.push_back(change);  // to write again should the file fail the group later
      }
      return true;
    }
    // A file that stops taking writes (full disk, read-only, I/O error) is left as it is and the
    // run goes on in memory, once, with the group's earlier writes; a value too large is that
    // value's own trouble, and inside a group it undoes the group: half of it is never kept.
    if (inMemory || (rc & 0xFF) == SQLITE_TOOBIG) {
      if (writeDepth > 0) groupFailed = true;
      Debug::LogError("PlayerPrefs: " + reason);
      return false;
    }
    if (writeDepth > 0) {
      if (!MoveGroupToMemory(reason)) return false;
    } else {
      FallBackToMemory(reason, false);
    }
  }
  return false;
}

bool PrefsStore::MoveGroupToMemory(const std::string& reason) {
  std::string ignored;
  // The file keeps its last commit: none of the group reaches it.
  if (db != nullptr && sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK", nullptr, ignored);
  std::vector<Change> changes = std::move(groupChanges);
  groupChanges.clear();
  FallBackToMemory(reason, false);
  std::string error = "no database";
  if (db == nullptr || Exec(db, "BEGIN", nullptr, error) != SQLITE_OK) {
    groupFailed = true;
    Debug::LogError(Debug::Format("PlayerPrefs: could not go on with a transaction in memory: {0}", {error}));
    return false;
  }
  for (const Change& change : changes)
    if (!Write(change)) return false;  // Write has logged the line and marked the group failed
  return true;
}

namespace {
PrefsStore::CommitObserver& Observer() {
  static PrefsStore::CommitObserver observer = nullptr;
  return observer;
}
}  // namespace

void PrefsStore::ObserveCommits(CommitObserver observer) { Observer() = observer; }

void PrefsStore::Committed() {
  if (CommitObserver observer = Observer()) observer();
}

bool PrefsStore::SetInt(std::string_view key, int32_t value) {
  Change change;
  change.kind = Change::Kind::Int;
  change.key = std::string(key);
  change.number = value;
  return Write(change);
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  Change change;
  change.kind = Change::Kind::Float;
  change.key = std::string(key);
  change.real = static_cast<double>(value);
  return Write(change);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  Change change;
  change.kind = Change::Kind::Text;
  change.key = std::string(key);
  change.text = std::string(value);
  return Write(change);
}

bool PrefsStore::HasKey(std::string_view key) {
  BeginRead();
  sqlite3_stmt* s = BindKey(exists, key);
  ResetOnExit reset{s};
  return s != nullptr && sqlite3_step(s) == SQLITE_ROW;
}

bool PrefsStore::DeleteKey(std::string_view key) {
  Change change;
  change.kind = Change::Kind::Delete;
  change.key = std::string(key);
  return Write(change);
}

bool PrefsStore::DeleteAll() {
  Change change;
  change.kind = Change::Kind::DeleteAll;
  return Write(change);
}

bool PrefsStore::BeginTransaction() {
  if (writeDepth++ > 0) return !groupFailed;
  EndRead();
  groupFailed = false;
  groupChanges.clear();
  std::string error = "no database";
  if (db != nullptr && Exec(db, "BEGIN IMMEDIATE", nullptr, error) == SQLITE_OK) return true;
  // A file that will not open a group is a file that will not take writes: the group goes on in
  // memory, as a single write would.
  if (db != nullptr && !inMemory && MoveGroupToMemory("could not begin a transaction: " + error)) return true;
  // Without the transaction its writes would land one by one: the group keeps none of them.
  groupFailed = true;
  Debug::LogError(Debug::Format("PlayerPrefs: could not begin a transaction; its writes are not kept: {0}", {error}));
  return false;
}

bool PrefsStore::RollbackTransaction() {
  if (writeDepth == 0) return false;
  groupFailed = true;
  CommitTransaction();
  return true;
}

bool PrefsStore::CommitTransaction() {
  if (writeDepth == 0) return false;
  if (--writeDepth > 0) return !groupFailed;
  if (db == nullptr) return false;
  std::string error;
  bool ok = false;
  if (groupFailed) {
    // All or nothing: one lost write (or a rollback asked for) undoes the whole group.
    if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK", nullptr, error);
    groupFailed = false;
  } else {
    ok = sqlite3_get_autocommit(db) == 0 && Exec(db, "COMMIT", nullptr, error) == SQLITE_OK;
    // A file that cannot take the commit (the disk filled up as it was written): the group is
    // kept in memory, whole, and the run goes on there.
    if (!ok && !inMemory) {
      ++writeDepth;  // the group's writes go again as the group's, not as writes of their own
      const bool moved = MoveGroupToMemory("could not commit a transaction: " + error);
      --writeDepth;
      ok = moved && Exec(db, "COMMIT", nullptr, error) == SQLITE_OK;
      groupFailed = false;
    }
    if (ok) {
      Committed();
    } else {
      std::string ignored;
      if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK", nullptr, ignored);
      Debug::LogError(
          Debug::Format("PlayerPrefs: could not commit a transaction; its writes are undone: {0}", {error}));
    }
  }
  groupChanges.clear();
  if (saveAfterCommit) {
    saveAfterCommit = false;
    ok = Save() && ok;
  }
  return ok;
}

bool PrefsStore::Save() {
  if (writeDepth > 0) {
    // A checkpoint cannot run inside the open transaction; it runs once the group commits.
    saveAfterCommit = true;
    return true;
  }
  EndRead();  // an open read would keep the checkpoint from finishing
  if (db == nullptr) return false;
  if (inMemory) return true;
  const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  // Busy means another connection still reads old pages; the log itself has been synced.
  if (rc == SQLITE_OK || rc == SQLITE_BUSY) return true;
  Debug::LogError(Debug::Format("PlayerPrefs: could not save {0}: {1}", {DatabasePath().string(), sqlite3_errmsg(db)}));
  return false;
}

bool PrefsStore::IntegrityCheck() {
  EndRead();
  if (db == nullptr) return false;
  std::string result;
  std::string error;
  return Exec(db, "PRAGMA integrity_check", &result, error) == SQLITE_OK && result == "ok";
}

void PrefsStore::SetMaxPageCount(int64_t pages) {
  EndRead();
  if (db == nullptr) return;
  std::string error;
  const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);  // a number we format, not input
  Exec(db, sql.c_str(), nullptr, error);
}

namespace {
struct Current {
  pid_t process = 0;
  std::shared_ptr<PrefsStore> store;
  std::future<std::shared_ptr<PrefsStore>> opening;  // OpenSoon's store, until it is taken
};

// The current store, once a store OpenSoon started opening is open and taken in.
Current& CurrentStore() {
  static Current current;
  if (current.opening.valid()) {
    current.store = current.opening.get();
    current.process = ThisProcess();
  }
  return current;
}

// A forked child drops its parent's store without closing the parent's connection.
void ForgetInheritedStore(Current& current) {
  if (current.store && current.process != ThisProcess()) {
    static std::vector<std::shared_ptr<PrefsStore>> inherited;  // kept alive on purpose, never closed here
    inherited.push_back(std::move(current.store));
    current.store.reset();
  }
}
}  // namespace

PrefsStore& PlayerPrefs::Store() {
  Current& current = CurrentStore();
  ForgetInheritedStore(current);
  if (!current.store) {
    current.store = PrefsStore::Open(DataDir::Ensure());
    current.process = ThisProcess();
  }
  return *current.store;
}

void PlayerPrefs::SetTroubleListener(std::function<void()> listener) {
  CurrentStore();  // a store still opening may have trouble to tell: it is taken in first
  Trouble& trouble = TheTrouble();
  trouble.listener = std::move(listener);
  if (trouble.listener && trouble.unheard) {
    trouble.unheard = false;
    trouble.listener();
  }
}

void PlayerPrefs::OpenSoon(const std::filesystem::path& directory) {
  Current& current = CurrentStore();
  ForgetInheritedStore(current);
  if (current.store) return;
#ifdef __EMSCRIPTEN__
  constexpr auto Policy = std::launch::deferred;  // a page has no threads
#else
  constexpr auto Policy = std::launch::async;
#endif
  // The worker only opens: a trouble it meets is kept for the first listener, on the main thread.
  current.opening = std::async(Policy, [directory] { return PrefsStore::Open(directory); });
}

void PlayerPrefs::Use(const std::filesystem::path& directory) {
  Current& current = CurrentStore();
  TheTrouble().unheard = false;  // a trouble of the store let go of is no longer news
  ForgetInheritedStore(current);
  current.store = PrefsStore::Open(directory);
  current.process = ThisProcess();
}

void PlayerPrefs::Close() {
  Current& current = CurrentStore();
  TheTrouble().unheard = false;
  ForgetInheritedStore(current);
  current.store.reset();
}
