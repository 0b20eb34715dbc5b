// The SQLite preference store: opening with damage recovery, the kept prepared statements, and
// the one-store-per-directory registry.
#include "platform/prefs/PlayerPrefs.h"

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <map>
#include <system_error>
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
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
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

// Runs one statement that may answer one text row (a pragma); answers false on an SQL error.
bool Exec(sqlite3* db, const char* sql, std::string* firstRow, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && firstRow != nullptr) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE;
  if (!ok) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return ok;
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
  if (!store->OpenDatabase(file, error)) {
    const std::filesystem::path aside = MoveAside(file);
    std::string retryError;
    if (!aside.empty() && store->OpenDatabase(file, retryError)) {
      Debug::LogError(
          Debug::Format("PlayerPrefs: the store {0} could not be used ({1}); moved it to {2} and started a fresh store",
                        {file.string(), error, aside.string()}));
    } else {
      store->inMemory = true;
      std::string memoryError;
      store->OpenDatabase(":memory:", memoryError);
      Debug::LogError(
          Debug::Format("PlayerPrefs: cannot open a store in {0} ({1}); preferences live in memory for this run",
                        {directory.string(), retryError.empty() ? error : retryError}));
    }
  }
  registry[key] = RegistryEntry{ThisProcess(), store};
  return store;
}

bool PrefsStore::OpenDatabase(const std::filesystem::path& file, std::string& error) {
  CloseDatabase();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    CloseDatabase();
    return false;
  }
  sqlite3_extended_result_codes(db, 1);
  std::string mode;
  std::string check;
  const bool memory = file == ":memory:";
  const bool ok =
      Exec(db, "PRAGMA busy_timeout = 2000", nullptr, error) &&
      Exec(db, (std::string("PRAGMA journal_mode = ") + kJournalMode).c_str(), &mode, error) &&
      // NORMAL in WAL mode: a commit is in the log file at once (a killed process
      // loses nothing); Save() adds the syncs that guard against power loss.
      Exec(db, "PRAGMA synchronous = NORMAL", nullptr, error) && Exec(db, "PRAGMA integrity_check", &check, error) &&
      Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr, error);
  if (!ok) {
    CloseDatabase();
    return false;
  }
  if ((!memory && mode != kJournalMode) || check != "ok") {
    error = check != "ok" ? "integrity check: " + check : "no WAL journal";
    CloseDatabase();
    return false;
  }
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
      CloseDatabase();
      return false;
    }
  }
  return true;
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
  sqlite3_bind_text(statement.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return statement.handle;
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

bool PrefsStore::Write(std::string_view key, Statement& statement, std::string_view what) {
  EndRead();  // the write commits on its own, at once
  sqlite3_stmt* s = statement.handle;
  ResetOnExit reset{s};
  if (s == nullptr) return false;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return true;
  // The key is named, never the value: values may be anything the game stores.
  Debug::LogError(Debug::Format("PlayerPrefs: could not {0} '{1}': {2}",
                                {std::string(what), std::string(key), sqlite3_errmsg(db)}));
  return false;
}

bool PrefsStore::SetInt(std::string_view key, int32_t value) {
  if (BindKey(upsert, key) == nullptr) return false;
  sqlite3_bind_int64(upsert.handle, 2, value);
  return Write(key, upsert, "write");
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  if (BindKey(upsert, key) == nullptr) return false;
  sqlite3_bind_double(upsert.handle, 2, static_cast<double>(value));
  return Write(key, upsert, "write");
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  if (BindKey(upsert, key) == nullptr) return false;
  sqlite3_bind_text(upsert.handle, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return Write(key, upsert, "write");
}

bool PrefsStore::HasKey(std::string_view key) {
  BeginRead();
  sqlite3_stmt* s = BindKey(exists, key);
  ResetOnExit reset{s};
  return s != nullptr && sqlite3_step(s) == SQLITE_ROW;
}

bool PrefsStore::DeleteKey(std::string_view key) {
  if (BindKey(remove, key) == nullptr) return false;
  return Write(key, remove, "delete");
}

bool PrefsStore::DeleteAll() { return Write("*", removeAll, "delete"); }

bool PrefsStore::Save() {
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
  return Exec(db, "PRAGMA integrity_check", &result, error) && result == "ok";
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
};

Current& CurrentStore() {
  static Current current;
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

void PlayerPrefs::Use(const std::filesystem::path& directory) {
  Current& current = CurrentStore();
  ForgetInheritedStore(current);
  current.store = PrefsStore::Open(directory);
  current.process = ThisProcess();
}

void PlayerPrefs::Close() {
  Current& current = CurrentStore();
  ForgetInheritedStore(current);
  current.store.reset();
}
