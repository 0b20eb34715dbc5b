// The key-value preference store: int, float and string values under string keys, kept in one
// SQLite file "prefs.sqlite3" (WAL journal) in the data directory; every write goes through at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  static constexpr int OpenAttempts = 3;            // tries at opening a file that is locked, full or failing
  static constexpr int OpenRetryPauseMillis = 150;  // the pause between two tries

  // Opens (creating when missing) the store of directory. Only a file SQLite reports as damaged
  // (not a database, corrupt, failing its integrity check) is moved aside as
  // "prefs.sqlite3.damaged-<stamp>" (never deleted) and a fresh store starts, with one error
  // line. A file that is locked, read-only, on a full disk or failing with I/O errors is tried
  // again briefly, then left untouched: the store plays on in memory for this run, in a store of
  // its own shape holding every key and value of the file that can be read, with one error line
  // and the trouble listener told. The same happens to a directory that cannot hold a store, and
  // to a file whose "prefs" is of another shape (other columns, a view, no unique key, a trigger).
  static std::shared_ptr<PrefsStore> Open(const std::filesystem::path& directory);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Reads answer defaultValue when the key is missing or holds a value of another type.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Writes replace whatever the key held. When the file stops taking writes (disk full, read-only
  // file, I/O error) the store goes on in memory from a copy of what it held, with one error line
  // naming the key and the trouble listener told; the write is kept there and answers true. A
  // write that fails in memory too logs one line and answers false.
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
  // Transactions nest; only the outermost commit writes. Reads inside see the group's own writes.
  // When the file fails the group (its begin, one of its writes or its commit: a full disk, a
  // read-only file, an I/O error) the file keeps its last commit and the run goes on in memory
  // exactly as after a failing single write: the group's writes so far are kept there and the
  // group goes on, one error line, the trouble listener told. A group that fails in memory too,
  // or loses a value too large to store, is rolled back whole with one error line; its later
  // writes are refused and its commit answers false.
  bool BeginTransaction();
  bool CommitTransaction();
  bool InTransaction() const { return writeDepth > 0; }
  // Ends the innermost group and marks the whole group undone: the outermost end rolls back.
  // False with none open.
  bool RollbackTransaction();

  // Called after every write that reached the file: a write outside a group, or a group's
  // commit. One for the process (the kill test stops the game right after the N-th one).
  using CommitObserver = void (*)();
  static void ObserveCommits(CommitObserver observer);

  // SQLite's full integrity check; true when it reports "ok".
  bool IntegrityCheck();

  const std::filesystem::path& Directory() const { return directory; }
  std::filesystem::path DatabasePath() const { return directory / FileName; }
  bool InMemory() const { return inMemory; }  // true when the file could not be used: nothing is saved

  // Caps the database at pages pages, so a test can make writes fail the way a full disk does.
  void SetMaxPageCount(int64_t pages);

 private:
  explicit PrefsStore(std::filesystem::path directory);

  enum class OpenResult { Ok, Damaged, Unavailable };

  // One prepared statement, reset after every use.
  struct Statement {
    sqlite3_stmt* handle = nullptr;
  };

  OpenResult OpenDatabase(const std::filesystem::path& file, std::string& error);
  bool PrepareStatements(std::string& error);
  void CloseDatabase();
  // Leaves the file as it is and goes on with an in-memory copy of what the open connection (or,
  // with copyTheFile, the file itself) holds; one error line and the trouble listener told.
  void FallBackToMemory(const std::string& reason, bool copyTheFile);
  // Starts the shared read transaction unless a young enough one is open.
  void BeginRead();
  // Ends the shared read transaction, so a write commits on its own and a checkpoint can finish.
  void EndRead();
  // One write, kept while its group is open so that the group can go on in memory.
  struct Change {
    enum class Kind { Int, Float, Text, Delete, DeleteAll };
    Kind kind = Kind::Int;
    std::string key;
    int64_t number = 0;  // Int
    double real = 0.0;   // Float
    std::string text;    // Text
  };
  // Binds and runs one write statement; on a failing file, falls back to memory and runs it there.
  bool Write(const Change& change);
  // The file failed the open group: roll it back there, go on in memory from the file's last
  // commit and write the group's changes so far again; false when memory cannot take them.
  bool MoveGroupToMemory(const std::string& reason);
  void Committed();
  sqlite3_stmt* BindKey(Statement& statement, std::string_view key);
  static void BindKey(sqlite3_stmt* statement, std::string_view key);

  std::filesystem::path directory;  // the data directory this store belongs to
  bool inMemory = false;            // the fallback store: nothing survives this run
  sqlite3* db = nullptr;
  Statement select;                  // value of one key
  Statement upsert;                  // write one key
  Statement exists;                  // presence of one key
  Statement remove;                  // delete one key
  Statement removeAll;               // delete every key
  Statement begin;                   // "BEGIN": the shared read transaction
  Statement commit;                  // "COMMIT": its end
  bool reading = false;              // the shared read transaction is open
  int writeDepth = 0;                // nesting of BeginTransaction; the write transaction is open above 0
  bool saveAfterCommit = false;      // Save was asked for inside a transaction
  bool groupFailed = false;          // a write of the open group failed, or a rollback was asked for
  std::vector<Change> groupChanges;  // the open group's writes so far, in order
  int64_t readSinceMicros = 0;       // when it was opened, on the monotonic clock
};

// The store of the data directory in force, opened on first use. The engine-style static face
// that game code calls.
class PlayerPrefs {
 public:
  // The current store; opens the store of DataDir::Ensure() when none is open.
  static PrefsStore& Store();
  // Starts opening the store of directory on a worker thread, so that setting up its file (a new
  // store's first commits wait for the disk) goes on while the window opens; the first use of the
  // store, or any call below, waits for it. Where there are no threads it opens at first use.
  static void OpenSoon(const std::filesystem::path& directory);
  // Switches to the store of directory (a test's temporary directory, a restart).
  static void Use(const std::filesystem::path& directory);
  // Lets go of the current store; the next call opens the data directory's store again.
  static void Close();
  // Called (main thread) when a store gives up on its file and plays on in memory, so the player
  // can be told that progress is not being saved; a fall-back before any listener was installed
  // is told to the next one. An empty function stops listening.
  static void SetTroubleListener(std::function<void()> listener);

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
