// The store when its file cannot take writes: locked by another connection, read-only, on a full
// disk, or going read-only during play. The file is never moved aside or changed; the run plays on
// in memory from what the file held, with one error line, and the player is told once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/TmpFs.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t DamagedCopies(const std::filesystem::path& dir) {
  size_t found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-")) ++found;
  return found;
}

// A healthy store holding a player's progress, closed and checkpointed: the whole of it in the file.
void WriteProgress(const std::filesystem::path& dir) {
  auto store = PrefsStore::Open(dir);
  ASSERT_FALSE(store->InMemory());
  store->SetInt("CURRENT_LEVEL", 5);
  store->SetString("REVIEW", "{\"datas\":[]}");
  store->Save();
}

// Counts the notices the player would see.
class Notices {
 public:
  Notices() {
    PlayerPrefs::SetTroubleListener([this] { ++count; });
  }
  ~Notices() { PlayerPrefs::SetTroubleListener({}); }
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;
  int count = 0;
};

// What every untouchable file must see: left as it was, the run in memory from its progress,
// one error line, one notice, and later writes quietly kept in memory.
void ExpectPlaysOnInMemory(const std::filesystem::path& dir, const std::string& before, bool progressReadable) {
  const std::filesystem::path file = dir / PrefsStore::FileName;
  Notices notices;
  ScopedLogCapture log;
  auto store = PrefsStore::Open(dir);
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(notices.count, 1);
  EXPECT_EQ(DamagedCopies(dir), 0u) << "a healthy store is never moved aside";
  if (progressReadable) {
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 5) << "the player goes on from the stored level";
  }
  EXPECT_TRUE(store->SetInt("CURRENT_LEVEL", 6));
  EXPECT_TRUE(store->SetString("CURRENT_BOARD", "{}"));
  EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 6);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line, not one per write";
  EXPECT_EQ(notices.count, 1) << "the player is told once";
  EXPECT_EQ(ReadAll(file), before) << "the file is untouched";
}

}  // namespace

TEST(PrefsTrouble, ALockedStoreIsLeftAloneAndTheRunPlaysOnInMemory) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / PrefsStore::FileName;
  // Another connection holds the file in exclusive locking mode, as a second start setting the
  // file up would: nobody else may read or write it meanwhile.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) "
                         "WITHOUT ROWID; INSERT INTO prefs VALUES ('CURRENT_LEVEL', 5); BEGIN EXCLUSIVE;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ExpectPlaysOnInMemory(dir.Path(), ReadAll(file), false);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Once the other connection is gone the file opens as it always did, with everything in it.
  PlayerPrefs::Close();
  auto store = PrefsStore::Open(dir.Path());
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 5);
}

// The game starts opening its store on a worker while the window opens: the store it then uses
// is that one, and a store that could not take its file tells the listener installed afterwards,
// on the main thread, once.
TEST(PrefsTrouble, AStoreOpenedSoonIsTheOneUsedAndItsTroubleIsToldOnceLater) {
  TempDir healthy;
  WriteProgress(healthy.Path());
  PlayerPrefs::Close();
  PlayerPrefs::OpenSoon(healthy.Path());
  EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL"), 5);
  EXPECT_EQ(PlayerPrefs::Store().Directory(), healthy.Path());
  PlayerPrefs::Close();

  TempDir locked;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((locked.Path() / PrefsStore::FileName).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE t (x); BEGIN EXCLUSIVE;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  {
    ScopedLogCapture log;
    PlayerPrefs::OpenSoon(locked.Path());
    Notices notices;  // installed while the store may still be opening
    EXPECT_EQ(notices.count, 1);
    EXPECT_TRUE(PlayerPrefs::Store().InMemory());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    PlayerPrefs::SetInt("CURRENT_LEVEL", 6);
    EXPECT_EQ(notices.count, 1) << "told once";
  }
  sqlite3_close(other);
  PlayerPrefs::Close();
}

TEST(PrefsTrouble, AReadOnlyStoreIsLeftAloneAndTheRunPlaysOnFromItsProgress) {
  TmpFs fs;
  TempDir plain;
  const std::filesystem::path dir = fs.Mounted() ? fs.Path() : plain.Path();
  WriteProgress(dir);
  const std::string before = ReadAll(dir / PrefsStore::FileName);
  if (fs.Mounted()) {
    ASSERT_TRUE(fs.SetReadOnly(true));
  } else {
    // Without root the file system cannot turn read-only; permissions do the same for us.
    std::filesystem::permissions(dir / PrefsStore::FileName, std::filesystem::perms::owner_read);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  ExpectPlaysOnInMemory(dir, before, true);
  if (!fs.Mounted()) std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
}

TEST(PrefsTrouble, AStartOnAFullDiskLeavesTheStoreAloneAndPlaysOnInMemory) {
  TmpFs fs("256k");
  if (!fs.Mounted()) GTEST_SKIP() << "the full disk is a tmpfs, and " << fs.Why();
  WriteProgress(fs.Path());
  const std::string before = ReadAll(fs.Path() / PrefsStore::FileName);
  ASSERT_GT(fs.Fill(), 0u);
  ExpectPlaysOnInMemory(fs.Path(), before, true);
}

TEST(PrefsTrouble, ADiskThatFillsUpDuringPlayKeepsWhatTheFileHeldAndTheRunGoesOnInMemory) {
  TmpFs fs("256k");
  if (!fs.Mounted()) GTEST_SKIP() << "the full disk is a tmpfs, and " << fs.Why();
  Notices notices;
  auto store = PrefsStore::Open(fs.Path());
  ASSERT_FALSE(store->InMemory());
  store->SetInt("CURRENT_LEVEL", 5);
  store->Save();
  ASSERT_GT(fs.Fill(), 0u);
  ScopedLogCapture log;
  const std::string board(64 * 1024, 'b');  // a board in progress, larger than what is left
  for (int level = 6; level < 10; ++level) {
    EXPECT_TRUE(store->SetInt("CURRENT_LEVEL", level));
    EXPECT_TRUE(store->SetString("CURRENT_BOARD", board));
  }
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 9) << "play goes on: the levels won are kept for this run";
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line, not one per write";
  EXPECT_EQ(notices.count, 1);
  store.reset();
  std::filesystem::remove(fs.Path() / "filler");
  auto reopened = PrefsStore::Open(fs.Path());
  EXPECT_FALSE(reopened->InMemory());
  EXPECT_GE(reopened->GetInt("CURRENT_LEVEL"), 5) << "the file keeps what it held";
  EXPECT_TRUE(reopened->IntegrityCheck());
  EXPECT_EQ(DamagedCopies(fs.Path()), 0u);
}

TEST(PrefsTrouble, AFullDiskDuringPlayKeepsTheFileAndTheRunGoesOnInMemory) {
  TempDir dir;
  Notices notices;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("kept", 7);
  store->SetMaxPageCount(4);  // as full as a full disk

  ScopedLogCapture log;
  EXPECT_TRUE(store->SetString("huge", std::string(1 << 16, 'x')));
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'huge'"), std::string::npos);
  EXPECT_EQ(errors[0].find("xxxx"), std::string::npos);  // the value is never logged
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(notices.count, 1);
  EXPECT_EQ(store->GetInt("kept"), 7);
  EXPECT_EQ(store->GetString("huge").size(), size_t{1} << 16);
  EXPECT_TRUE(store->SetInt("kept", 8));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  // The file itself still holds what it held before the disk filled up.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir.Path() / PrefsStore::FileName).c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = 'kept'", -1, &select, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(select, 0), 7);
  sqlite3_finalize(select);
  sqlite3_close(reader);
}

TEST(PrefsTrouble, ATroubleBeforeAnyoneListensIsToldToTheFirstListener) {
  TempDir dir;
  const auto notADirectory = dir.Path() / "plain-file";
  std::ofstream(notADirectory) << "x";
  PlayerPrefs::Use(notADirectory);
  int heard = 0;
  PlayerPrefs::SetTroubleListener([&] { ++heard; });
  EXPECT_EQ(heard, 1);
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(heard, 1);
  PlayerPrefs::SetTroubleListener({});
  PlayerPrefs::Close();
}

namespace {

// An int read straight from the file, beside the store under test; fallback when absent.
int FileInt(const std::filesystem::path& dir, const char* key, int fallback) {
  sqlite3* reader = nullptr;
  const std::string uri = "file:" + (dir / PrefsStore::FileName).string() + "?mode=ro";
  if (sqlite3_open_v2(uri.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    sqlite3_close(reader);
    return fallback;
  }
  sqlite3_stmt* select = nullptr;
  int value = fallback;
  if (sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
  }
  sqlite3_finalize(select);
  sqlite3_close(reader);
  return value;
}

}  // namespace

// A group (a win with its stars, a claim with its payout) that the file fails goes on in memory
// as a single write does: all of the group kept for the run, one line, one notice, and the file
// left at its last commit.
TEST(PrefsTrouble, AGroupTheFileFailsGoesOnInMemoryWhole) {
  //  where the file fails the group: its begin (another writer holds the file), one of its
  //  writes (the file may grow no more), its commit (the disk fills up before the log is written)
  for (const std::string where : {"begin", "write", "commit"}) {
    TmpFs fs("1m");
    TempDir plain;
    if (where == "commit" && !fs.Mounted()) {
      ADD_FAILURE() << "the full disk is a tmpfs, and " << fs.Why();
      continue;
    }
    const std::filesystem::path dir = where == "commit" ? fs.Path() : plain.Path();
    auto store = PrefsStore::Open(dir);
    ASSERT_FALSE(store->InMemory());
    store->SetInt("CURRENT_LEVEL", 1);
    store->SetInt("LEVEL_MAX", 4);
    store->Save();
    Notices notices;
    ScopedLogCapture log;

    sqlite3* other = nullptr;
    if (where == "begin") {
      ASSERT_EQ(sqlite3_open((dir / PrefsStore::FileName).c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    store->BeginTransaction();
    EXPECT_TRUE(store->SetInt("CURRENT_LEVEL", 2)) << where;
    store->BeginTransaction();  // nested: ends with the outer one
    EXPECT_TRUE(store->SetInt("LEVEL_MAX", 5)) << where;
    EXPECT_TRUE(store->CommitTransaction()) << where;
    if (where == "write") store->SetMaxPageCount(1);
    if (where == "commit") {
      ASSERT_GT(fs.Fill(), 0u);
    }
    const std::string board(64 * 1024, 'b');  // larger than what is left
    EXPECT_TRUE(store->SetString("CURRENT_BOARD", board)) << where;
    EXPECT_TRUE(store->SetInt("WIN_REWARD", 3)) << where;
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 2) << where << ": the group reads its own writes";
    EXPECT_TRUE(store->CommitTransaction()) << where;

    EXPECT_FALSE(store->InTransaction()) << where;
    EXPECT_TRUE(store->InMemory()) << where;
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 2) << where << ": the level won stays won";
    EXPECT_EQ(store->GetInt("LEVEL_MAX"), 5) << where;
    EXPECT_EQ(store->GetInt("WIN_REWARD"), 3) << where;
    EXPECT_EQ(store->GetString("CURRENT_BOARD"), board) << where;
    // The next group goes on in memory without a word.
    store->BeginTransaction();
    EXPECT_TRUE(store->SetInt("CURRENT_LEVEL", 3)) << where;
    EXPECT_TRUE(store->CommitTransaction()) << where;
    EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 3) << where;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << where << ": one line";
    EXPECT_EQ(notices.count, 1) << where << ": one notice";

    if (other != nullptr) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    store.reset();
    std::filesystem::remove(fs.Path() / "filler");
    EXPECT_EQ(FileInt(dir, "CURRENT_LEVEL", -1), 1) << where << ": the file keeps its last commit";
    EXPECT_EQ(FileInt(dir, "WIN_REWARD", -1), -1) << where << ": and none of the group";
  }
}

// A file whose "prefs" has another shape (written by another version, or by hand) takes none of
// our writes. The run goes on in memory in a store of our own shape with every row that could be
// read, so play and its writes go on; the file is never changed.
TEST(PrefsTrouble, AStoreOfAnotherShapeGoesOnInMemoryWithItsRowsAndStaysUntouched) {
  //  shape                      its schema and rows
  const struct {
    const char* shape;
    const char* sql;
  } rows[] = {
      {"an extra NOT NULL column",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value, owner TEXT NOT NULL);"
       "INSERT INTO prefs VALUES ('CURRENT_LEVEL', 5, 'me'), ('REVIEW', '{\"datas\":[]}', 'me');"},
      {"a view instead of a table",
       "CREATE TABLE kept (k TEXT, v); INSERT INTO kept VALUES ('CURRENT_LEVEL', 5), ('REVIEW', '{\"datas\":[]}');"
       "CREATE VIEW prefs (key, value) AS SELECT k, v FROM kept;"},
      {"no unique key",
       "CREATE TABLE prefs (key TEXT, value);"
       "INSERT INTO prefs VALUES ('CURRENT_LEVEL', 4), ('CURRENT_LEVEL', 5), ('REVIEW', '{\"datas\":[]}');"},
      {"a trigger that aborts",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES ('CURRENT_LEVEL', 5), ('REVIEW', '{\"datas\":[]}');"
       "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END;"
       "CREATE TRIGGER no_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END;"
       "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END;"},
  };
  for (const auto& row : rows) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / PrefsStore::FileName;
    sqlite3* maker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &maker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(maker, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(maker, row.sql, nullptr, nullptr, nullptr), SQLITE_OK) << row.shape;
    sqlite3_close(maker);  // the last connection: the log is folded into the file
    const std::string before = ReadAll(file);

    Notices notices;
    ScopedLogCapture log;
    {
      auto store = PrefsStore::Open(dir.Path());
      EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 5) << row.shape << ": the progress is read";
      EXPECT_TRUE(store->SetInt("CURRENT_LEVEL", 6)) << row.shape;
      EXPECT_TRUE(store->InMemory()) << row.shape;
      EXPECT_EQ(store->GetInt("CURRENT_LEVEL"), 6) << row.shape;
      EXPECT_EQ(store->GetString("REVIEW"), "{\"datas\":[]}") << row.shape << ": every row read is kept";
      // Every kind of write works in memory, one by one and in a group.
      EXPECT_TRUE(store->SetString("CURRENT_BOARD", "{}")) << row.shape;
      EXPECT_TRUE(store->SetFloat("VOLUME", 0.5f)) << row.shape;
      EXPECT_TRUE(store->DeleteKey("REVIEW")) << row.shape;
      EXPECT_FALSE(store->HasKey("REVIEW")) << row.shape;
      store->BeginTransaction();
      EXPECT_TRUE(store->SetInt("LEVEL_MAX", 6)) << row.shape;
      EXPECT_TRUE(store->SetInt("WIN_REWARD", 3)) << row.shape;
      EXPECT_TRUE(store->CommitTransaction()) << row.shape;
      EXPECT_EQ(store->GetInt("WIN_REWARD"), 3) << row.shape;
      EXPECT_EQ(store->GetFloat("VOLUME"), 0.5f) << row.shape;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << row.shape << ": one line";
    EXPECT_EQ(notices.count, 1) << row.shape << ": one notice";
    PlayerPrefs::Close();
    EXPECT_EQ(ReadAll(file), before) << row.shape << ": the file is untouched";
  }
}
