// The file store on a real temporary data directory: whole objects in and out, checked names,
// and clearing that never reaches the preference database beside the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "persistence/FileData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using FileData = IPlayerPrefs::FileData;

// Runs the static FileData calls against a fresh directory per test: the fixture points
// PlayerPrefs at a temporary path, and saved files land in its files subfolder. Tests save an
// object, load it back as the same or another class, and compare JSON, directory entries and
// captured log lines. The data directory is shared static state, so Use has to run before the
// first FileData call and Close after the last.
class FileDataTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Use(dir.Path()); }
  void TearDown() override { PlayerPrefs::Close(); }
  fs::path Files() const { return dir.Path() / "files"; }
  TempDir dir;
};

}  // namespace

TEST_F(FileDataTest, AnObjectGoesOutAndComesBack) {
  EXPECT_EQ(FileData::DeviceDataPath(), Files().string() + "/");
  GameData game(3);
  game.AddValues(1, 10);
  game.RestoreTime(50.5f);
  ASSERT_TRUE(FileData::SaveFile(game, "board.dat"));
  EXPECT_TRUE(FileData::Exists("board.dat"));
  std::optional<GameData> back = FileData::LoadFile<GameData>("board.dat");
  ASSERT_TRUE(back);
  EXPECT_EQ(ToJson(*back), ToJson(game));

  // Overwriting replaces the whole file and leaves no file written aside.
  ASSERT_TRUE(FileData::SaveFile(QuestProgress{4, 1}, "board.dat"));
  EXPECT_EQ(FileData::LoadFile<QuestProgress>("board.dat")->Progress, 4);
  // Counts every entry in the folder, so a leftover temporary file beside board.dat would make it
  // 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(Files()), fs::directory_iterator()), 1);
}

TEST_F(FileDataTest, MissingFilesAndEmptyStreamsAreNoneWithoutALine) {
  ScopedLogCapture log;
  EXPECT_FALSE(FileData::LoadFile<GameData>("nothing.dat"));
  EXPECT_FALSE(fs::exists(Files()));  // looking did not touch the directory
  // Saving a null object counts as success, yet loading that name gives none, the same answer as
  // for a file never saved.
  ASSERT_TRUE(FileData::SaveFile(static_cast<const GameData*>(nullptr), "empty.dat"));
  EXPECT_FALSE(FileData::LoadFile<GameData>("empty.dat"));
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(FileDataTest, AnotherClassOrADamagedFileIsNoneWithOneErrorAndTheFileStays) {
  ASSERT_TRUE(FileData::SaveFile(QuestProgress{1, 2}, "quest.dat"));
  {
    ScopedLogCapture log;
    EXPECT_FALSE(FileData::LoadFile<GameData>("quest.dat"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(FileData::LoadFile<QuestProgress>("quest.dat"));
  }
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it.
  std::ofstream(Files() / "junk.dat", std::ios::binary) << "not a stream";
  ScopedLogCapture log;
  EXPECT_FALSE(FileData::LoadFile<GameData>("junk.dat"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("junk.dat"), std::string::npos);
  EXPECT_TRUE(fs::exists(Files() / "junk.dat"));
}

TEST_F(FileDataTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // Sits one level above Files(), exactly where ../outside.dat leads, so a delete that followed
  // the name would remove it.
  std::ofstream(dir.Path() / "outside.dat") << "keep";
  for (const char* name : {"", ".", "..", "../outside.dat", "a/b", "/etc/passwd", "..\\x", "sub\\file", "a..b"}) {
    ScopedLogCapture log;
    EXPECT_FALSE(FileData::SaveFile(QuestProgress{}, name)) << name;
    EXPECT_FALSE(FileData::LoadFile<QuestProgress>(name)) << name;
    EXPECT_FALSE(FileData::Exists(name)) << name;
    FileData::DeleteFile(name);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u) << name;  // one line per refused call
  }
  EXPECT_TRUE(fs::exists(dir.Path() / "outside.dat"));
  ScopedLogCapture log;
  // The length 4 is passed because a C string would stop at the zero byte; a, 0, b and newline
  // then log as a?b?.
  EXPECT_FALSE(FileData::ValidName(std::string("a\0b\n", 4)));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("'a?b?'"), std::string::npos);  // control bytes do not reach the log
}

TEST_F(FileDataTest, ClearingAndListingLogTheirLinesAndSpareThePreferences) {
  PlayerPrefs::SetInt("CURRENT_LEVEL", 9);
  ASSERT_TRUE(FileData::SaveFile(QuestProgress{}, "b.dat"));
  ASSERT_TRUE(FileData::SaveFile(QuestProgress{}, "a.dat"));
  {
    ScopedLogCapture log;
    // b.dat was saved first, so expecting a.dat in front rules out plain order of creation.
    EXPECT_EQ(FileData::GetNamesFile(), (std::vector<std::string>{"a.dat", "b.dat"}));
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"File Name: a.dat", "File Name: b.dat"}));
  }
  FileData::DeleteFile("a.dat");
  EXPECT_FALSE(FileData::Exists("a.dat"));
  FileData::DeleteFile("a.dat");  // already gone: no error

  ScopedLogCapture log;
  FileData::ClearSaveFile();
  // Clearing logs the folder path first, then one line for the single file left, since a.dat is
  // already gone.
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (std::vector<std::string>{FileData::DeviceDataPath(), "deleted " + (Files() / "b.dat").string()}));
  EXPECT_TRUE(FileData::GetNamesFile().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL"), 9);
  EXPECT_TRUE(fs::exists(dir.Path() / PrefsStore::FileName));
}
