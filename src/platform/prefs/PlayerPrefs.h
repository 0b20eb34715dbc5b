// The key-value preference store: int, float and string values under string keys, kept in one
// SQLite file "prefs.sqlite3" (WAL journal) in the data directory; every write goes through at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One open preference database. There is at most one per data directory in a process: Open on a
// directory that is already open answers the same store. Keys and values only ever reach SQL as
// bound parameters. Main thread only.
//
// Reads share one read transaction until the next write, or for at most MaxSnapshotAge: opening
// a transaction costs two file-lock system calls, which would otherwise be most of every read.
// The store's own writes are seen at once (every write ends the shared read first); another
// process's writes are seen within MaxSnapshotAge.
class PrefsStore {
 public:
  static constexpr const char* FileName = "prefs.sqlite3";
  static constexpr int64_t MaxSnapshotAgeMicros = 50000;  // how long reads may share one transaction

  // Opens (creating when missing) the store of directory. A file that cannot be opened or fails
  // its integrity check is moved aside as "prefs.sqlite3.damaged-<stamp>" (never deleted) and a
  // fresh store starts, with one error line. When the directory itself is unusable the store
  // lives in memory for this run, again with one error line.
  static std::shared_ptr<PrefsStore> Open(const std::filesystem::path& directory);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Reads answer defaultValue when the key is missing or holds a value of another type.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Writes replace whatever the key held. A write that fails (disk full, read-only file) logs one
  // error line naming the key and answers false; the game goes on.
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Makes every write so far durable on disk (a full checkpoint with syncs). Writes already
  // survive a killed process without it; Save guards against power loss.
  bool Save();

  // Groups the writes between them into one commit: a killed process keeps all of them or none.
  // Transactions nest; only the outermost commit writes. A failed commit rolls the group back
  // with one error line and answers false. Reads inside see the group's own writes.
  bool BeginTransaction();
  bool CommitTransaction();
  bool InTransaction() const { return writeDepth > 0; }

  // SQLite's full integrity check; true when it reports "ok".
  bool IntegrityCheck();

  const std::filesystem::path& Directory() const { return directory; }
  std::filesystem::path DatabasePath() const { return directory / FileName; }
  bool InMemory() const { return inMemory; }  // true when the directory could not hold a store

  // Caps the database at pages pages, so a test can make writes fail the way a full disk does.
  void SetMaxPageCount(int64_t pages);

 private:
  explicit PrefsStore(std::filesystem::path directory);

  // One prepared statement, reset after every use.
  struct Statement {
    sqlite3_stmt* handle = nullptr;
  };

  bool OpenDatabase(const std::filesystem::path& file, std::string& error);
  void CloseDatabase();
  // Starts the shared read transaction unless a young enough one is open.
  void BeginRead();
  // Ends the shared read transaction, so a write commits on its own and a checkpoint can finish.
  void EndRead();
  bool Write(std::string_view key, Statement& statement, std::string_view what);
  sqlite3_stmt* BindKey(Statement& statement, std::string_view key);

  std::filesystem::path directory;  // the data directory this store belongs to
  bool inMemory = false;            // the fallback store: nothing survives this run
  sqlite3* db = nullptr;
  Statement select;              // value of one key
  Statement upsert;              // write one key
  Statement exists;              // presence of one key
  Statement remove;              // delete one key
  Statement removeAll;           // delete every key
  Statement begin;               // "BEGIN": the shared read transaction
  Statement commit;              // "COMMIT": its end
  bool reading = false;          // the shared read transaction is open
  int writeDepth = 0;            // nesting of BeginTransaction; the write transaction is open above 0
  bool saveAfterCommit = false;  // Save was asked for inside a transaction
  int64_t readSinceMicros = 0;   // when it was opened, on the monotonic clock
};

// The store of the data directory in force, opened on first use. The engine-style static face
// that game code calls.
class PlayerPrefs {
 public:
  // The current store; opens the store of DataDir::Ensure() when none is open.
  static PrefsStore& Store();
  // Switches to the store of directory (a test's temporary directory, a restart).
  static void Use(const std::filesystem::path& directory);
  // Lets go of the current store; the next call opens the data directory's store again.
  static void Close();

  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Save() { Store().Save(); }
};
