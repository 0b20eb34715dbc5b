// The SQLite preference store in one process: typed values, missing and mistyped keys, keys and
// values that look like SQL, one store per directory, damaged files and failing writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

// Matches moved-aside databases by name prefix and leaves out their -wal and -shm companions, so
// one damaged database counts as one copy.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite3.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(PrefsStore, TypedValuesReadBackAndMissingOrMistypedKeysGiveTheDefault) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  ASSERT_FALSE(store->InMemory());

  store->SetInt("i", -7);
  store->SetInt("imax", INT32_MAX);
  store->SetFloat("f", 0.1f);
  store->SetFloat("fneg", -3.4028235e38f);
  store->SetString("s", "hello");
  store->SetString("empty", "");
  // The explicit length of 3 keeps the zero byte and the b; built from the bare literal, the view
  // would end after the a.
  store->SetString("nul", std::string_view("a\0b", 3));

  EXPECT_EQ(store->GetInt("i", 5), -7);
  EXPECT_EQ(store->GetInt("imax"), INT32_MAX);
  EXPECT_EQ(store->GetFloat("f"), 0.1f);
  EXPECT_EQ(store->GetFloat("fneg"), -3.4028235e38f);
  EXPECT_EQ(store->GetString("s"), "hello");
  // The default differs from the stored value, so this tells a key holding an empty string from a
  // missing one.
  EXPECT_EQ(store->GetString("empty", "x"), "");
  EXPECT_EQ(store->GetString("nul"), std::string("a\0b", 3));

  // A missing key, and a key holding another type, read as the caller's default.
  EXPECT_EQ(store->GetInt("missing", 42), 42);
  EXPECT_EQ(store->GetInt("s", 9), 9);
  EXPECT_EQ(store->GetFloat("i", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("i", "d"), "d");

  // Writing again replaces, also with another type.
  store->SetString("i", "now text");
  // A key has one value of one type: once the text is stored, the old -7 is gone and the integer
  // read falls back to its default.
  EXPECT_EQ(store->GetInt("i", 1), 1);
  EXPECT_EQ(store->GetString("i"), "now text");
}

TEST(PrefsStore, KeysAndValuesThatLookLikeSqlAreStoredLiterally) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  // Pasted into a quoted SQL literal, this key would close it after the x and drop the table. The
  // reads of "x" and "other" below would show either effect.
  const std::string key = "x'); DROP TABLE prefs; --";
  const std::string value = "'; DELETE FROM prefs; SELECT '";
  store->SetInt("other", 1);
  store->SetString(key, value);
  EXPECT_EQ(store->GetString(key), value);
  EXPECT_TRUE(store->HasKey(key));
  EXPECT_FALSE(store->HasKey("x"));
  EXPECT_EQ(store->GetInt("other"), 1);
  EXPECT_FALSE(store->HasKey("%"));  // no pattern matching either
}

TEST(PrefsStore, HasKeyDeleteKeyAndDeleteAll) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  // Deleting a key that does not exist succeeds: true means the key is absent afterwards, not that
  // something was removed.
  EXPECT_TRUE(store->DeleteKey("never there"));
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_TRUE(store->Save());
}

TEST(PrefsStore, OneStorePerDirectoryAndAReopenSeesEverything) {
  TempDir dir;
  {
    auto first = PrefsStore::Open(dir.Path());
    // The same directory spelled differently must give the same store, so comparing the path text
    // as passed in would not be enough.
    auto again = PrefsStore::Open(dir.Path() / "." / "");
    EXPECT_EQ(first.get(), again.get());
    first->SetInt("level", 12);
    first->SetString("board", "{}");
  }
  // Every reference gone: the next Open is a new connection on the same file.
  auto second = PrefsStore::Open(dir.Path());
  EXPECT_EQ(second->GetInt("level"), 12);
  EXPECT_EQ(second->GetString("board"), "{}");
  EXPECT_TRUE(second->IntegrityCheck());
}

TEST(PrefsStore, UsesAWalJournal) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("a", 1);
  // Checked while the store is still open, because SQLite normally removes the -wal file when the
  // last connection closes.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.sqlite3-wal"));
}

TEST(PrefsDamage, AFileThatIsNotADatabaseIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const std::string garbage = "this is not a database, just some bytes that were left here";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before Open looks at it.
  std::ofstream(dir.Path() / "prefs.sqlite3", std::ios::binary) << garbage;

  ScopedLogCapture log;
  auto store = PrefsStore::Open(dir.Path());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_FALSE(store->InMemory());
  const auto copies = DamagedCopies(dir.Path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadAll(copies[0]), garbage);  // moved, not deleted, not changed

  EXPECT_TRUE(store->SetInt("a", 3));
  EXPECT_EQ(store->GetInt("a"), 3);
  EXPECT_TRUE(store->IntegrityCheck());
}

TEST(PrefsDamage, ADatabaseThatFailsItsIntegrityCheckIsMovedAside) {
  TempDir dir;
  const auto file = dir.Path() / "prefs.sqlite3";
  {
    // The inner scope drops the store before the file is damaged. Otherwise the later Open would
    // hand back this same live store and never examine the file.
    auto store = PrefsStore::Open(dir.Path());
    // 400 values of 200 bytes are 80000 bytes of text, enough to spread the table over many pages.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    store->Save();
  }
  // Wipe the middle of the file (interior b-tree pages) but keep its header valid.
  const auto size = std::filesystem::file_size(file);
  ASSERT_GT(size, 8192u);
  {
    // Opening with both in and out keeps the existing contents; out alone would truncate the file.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // With size above 8192 the half is at least 4096, so the 4096 junk bytes miss the header at
    // the start and end within the file. A size of 100000 gets bytes 50000 to 54095 overwritten.
    f.seekp(static_cast<std::streamoff>(size / 2));
    const std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  ScopedLogCapture log;
  auto store = PrefsStore::Open(dir.Path());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(DamagedCopies(dir.Path()).size(), 1u);
  // The new store starts empty; nothing is carried over from the damaged file.
  EXPECT_FALSE(store->HasKey("key1"));
  EXPECT_TRUE(store->SetInt("fresh", 1));
}

TEST(PrefsDamage, AFailedWriteLogsOneLineAndTheStoreGoesOn) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.Path());
  store->SetInt("kept", 7);
  store->SetMaxPageCount(4);  // as full as a full disk

  ScopedLogCapture log;
  // 1 << 16 is 65536 bytes, which needs room the page limit refuses, while replacing the small
  // integer below does not.
  EXPECT_FALSE(store->SetString("huge", std::string(1 << 16, 'x')));
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'huge'"), std::string::npos);
  EXPECT_EQ(errors[0].find("xxxx"), std::string::npos);  // the value is never logged
  EXPECT_EQ(store->GetInt("kept"), 7);
  EXPECT_FALSE(store->HasKey("huge"));
  EXPECT_TRUE(store->SetInt("kept", 8));  // small writes still fit
  EXPECT_EQ(store->GetInt("kept"), 8);
}

TEST(PrefsDamage, AnUnusableDirectoryFallsBackToMemoryWithOneLine) {
  TempDir dir;
  const auto notADirectory = dir.Path() / "plain-file";
  // A regular file stands where the directory should be, so no database can be created under that
  // path.
  std::ofstream(notADirectory) << "x";
  ScopedLogCapture log;
  auto store = PrefsStore::Open(notADirectory);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(store->SetInt("a", 1));
  EXPECT_EQ(store->GetInt("a"), 1);
  // Save reports success in memory too, so callers need no special case for the fallback.
  EXPECT_TRUE(store->Save());
}

TEST(PrefsStatic, PlayerPrefsUsesTheStoreOfTheChosenDirectory) {
  TempDir a;
  TempDir b;
  PlayerPrefs::Use(a.Path());
  PlayerPrefs::SetInt("n", 1);
  PlayerPrefs::Use(b.Path());
  EXPECT_FALSE(PlayerPrefs::HasKey("n"));
  PlayerPrefs::SetInt("n", 2);
  // Going back to the first directory must find 1, not the 2 written under the same key in the
  // other one.
  PlayerPrefs::Use(a.Path());
  EXPECT_EQ(PlayerPrefs::GetInt("n"), 1);
  // The static store outlives a test unless closed, so it is closed before the two temporary
  // directories go out of scope.
  PlayerPrefs::Close();
}
