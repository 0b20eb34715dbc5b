// The real game, headless, killed right after its N-th store write for every N of a short tour
// (a lost level with a hint spent, a replay, three wins and a reward chest), then started again
// on what it left: the store must be whole and consistent every time, and the board it kept must
// come back as it was stored, with its undo history. Beside it, the tour on a store that cannot
// be written, and on a disk that fills up mid-run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string_view>

#include "GameProcess.h"
#include "core/AssetPath.h"
#include "core/Debug.h"
#include "flow/GameManager.h"
#include "support/TempDir.h"
#include "support/TmpFs.h"

namespace {

using namespace game_process;
using Zelto::Settings;

constexpr int Shards = 4;              // separate test cases, so CTest runs them side by side
constexpr int StartingStars = 14;      // one star short of the chest
constexpr int StartingStocks = 3 * 3;  // Hint, Revert and Shuffle
constexpr int ChestStars = 15;         // RewardMax below level 100

// Level 1 in progress, one move from lost: five singles in the tray, one open tile, and under
// it a tile of the tray's last face that only a hint can reach.
constexpr const char* LosingBoard =
    R"({"CountLimit":7,"boardDatas":[)"
    R"({"board":{"coordinates":{"x":2,"y":2},"data":[{"index":0,"value":6,"type":1},{"index":1,"value":7,"type":1},)"
    R"({"index":2,"value":8,"type":1},{"index":3,"value":10,"type":1}]}},)"
    R"({"board":{"coordinates":{"x":1,"y":1},"data":[{"index":0,"value":11,"type":1}]}}],)"
    R"("squares":[{"index":0,"value":2,"type":1},{"index":1,"value":3,"type":1},{"index":2,"value":4,"type":1},)"
    R"({"index":3,"value":5,"type":1},{"index":0,"value":6,"type":1}],"time":80})";

// The store as the tour starts from it.
void SeedStore(const std::filesystem::path& dir) {
  PlayerPrefs::Use(dir);
  Settings::SetCurrentLevel(1);
  Settings::SetLevelMax(1);
  Settings::SetWinReward(StartingStars);
  Settings::SetHint(3);
  Settings::SetRevert(3);
  Settings::SetShuffle(3);
  IPlayerPrefs::SetInt("PrivacyStatement", 1);
  // A player past the tutorial: its tips would steer the built-in player away from the hint.
  IPlayerPrefs::SetInt("TUTORIAL_REMOVE_BLOCK", 1);
  IPlayerPrefs::SetInt("TUTORIAL_ROTATION_BLOCK", 1);
  IPlayerPrefs::SetString(Settings::CURRENT_BOARD, LosingBoard);
  PlayerPrefs::Close();
}

// Levels 1 to 6 of the tour: boards of three faces at most, which no tap order loses, so that
// after the seeded loss the built-in player wins the three levels the checks count on whatever
// the shipped list asks of a player there.
constexpr const char* TourLevels = R"({"gameDatas": [)"
                                   R"({"layers": [["###", "###", "###"]]},)"
                                   R"({"layers": [["#..#", ".##.", ".##.", "#..#"], [".#.", "#.#", ".#."]]},)"
                                   R"({"layers": [["####", ".##.", ".##.", "####"], [".#.", ".#.", ".#."]]},)"
                                   R"({"layers": [["####", ".##.", ".##.", "####"], [".#.", ".#.", ".#."]]},)"
                                   R"({"layers": [["####", ".##.", ".##.", "####"], [".#.", ".#.", ".#."]]},)"
                                   R"({"layers": [["####", ".##.", ".##.", "####"], [".#.", ".#.", ".#."]]}]})";

// The build's assets less the rewards that pay booster stocks (the daily calendar and the
// quests): the checks below count the stocks, and a claim in the tour would raise them. The
// level list is the tour's own (above).
const std::filesystem::path& TourAssets() {
  static TempDir dir;
  static const bool made = [] {
    for (const auto& entry : std::filesystem::directory_iterator(AssetFolder())) {
      const std::string name = entry.path().filename().string();
      if (name == "DailyRewards.json" || name == "Quests.json" || name == "GameResource.json") continue;
      std::filesystem::create_symlink(entry.path(), dir.Path() / name);
    }
    std::ofstream(dir.Path() / "GameResource.json") << TourLevels;
    return true;
  }();
  (void)made;
  return dir.Path();
}

int writesLeft = 0;  // in the child: store writes until the kill

void KillAfterThisWrite() {
  if (--writesLeft == 0) raise(SIGKILL);
}

// The tour, killed right after its killAt-th store write; 0 when it ended before that.
int TourKilledAt(const std::filesystem::path& dir, int killAt) {
  return InChild([&] {
    SeedStore(dir);
    writesLeft = killAt;
    PrefsStore::ObserveCommits(&KillAfterThisWrite);
    Run(dir, {"--autoplay", "4", "--assets", TourAssets().string()});
    return 0;
  });
}

struct StoreState {
  int level = 0, levelMax = 0, winReward = 0, stocks = 0, hint = 0, reviews = 0, stars = 0;
  bool onLosingBoard = false;  // the stored board is the seeded one
  bool hintTaken = false;      // and the hint has taken its covered tile into the tray
  bool boardStored = false, boardReads = false, historyStored = false, historyReads = false, whole = false;
};

StoreState ReadStore(const std::filesystem::path& dir) {
  StoreState s;
  PlayerPrefs::Use(dir);
  s.whole = PlayerPrefs::Store().IntegrityCheck();
  s.level = Settings::CurrentLevel();
  s.levelMax = Settings::LevelMax();
  s.winReward = Settings::WinReward();
  s.stocks = Settings::Hint() + Settings::Revert() + Settings::Shuffle();
  if (std::optional<ReviewData> review = Settings::Review()) {
    for (const auto& entry : review->datas) {
      ++s.reviews;
      s.stars += entry.value;
    }
  }
  s.hint = Settings::Hint();
  s.boardStored = IPlayerPrefs::HasKey(Settings::CURRENT_BOARD);
  const std::optional<GameData> board = Settings::CurrentBoard();
  s.boardReads = board.has_value();
  if (board && board->boardDatas.size() == 2 && board->boardDatas[0].board.coordinates.x == 2) {
    s.onLosingBoard = true;
    s.hintTaken = board->boardDatas[0].board.data[0].type == Square::Type::None;
  }
  s.historyStored = IPlayerPrefs::HasKey(Settings::CURRENT_HISTORY);
  s.historyReads = Settings::BoardHistory().has_value();
  PlayerPrefs::Close();
  return s;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class KillTest : public testing::TestWithParam<int> {};

TEST_P(KillTest, EveryWriteBoundaryLeavesAWholeStoreThatResumes) {
  const int shard = GetParam();
  TourAssets();  // made here, once, so the forked tours share it and nothing is left behind
  int checked = 0;
  for (int killAt = 1 + shard;; killAt += Shards) {
    TempDir dir;
    const int code = TourKilledAt(dir.Path(), killAt);
    if (code == 0) {
      // The tour ended before this write: it must have covered what the test is about.
      const StoreState end = ReadStore(dir.Path());
      EXPECT_EQ(end.level, 4) << "three wins from level 1";
      EXPECT_EQ(end.winReward, StartingStars + end.stars - ChestStars) << "the chest was opened once";
      const std::string events = ReadText(dir.Path() / "analytics.jsonl");
      EXPECT_NE(events.find("\"result\":\"lose\""), std::string::npos) << "the tour loses a level";
      EXPECT_NE(events.find("\"Hint\""), std::string::npos) << "the tour spends a hint";
      break;
    }
    ASSERT_EQ(code, -SIGKILL) << "write " << killAt << ": the game stopped on its own";
    ++checked;

    const StoreState s = ReadStore(dir.Path());
    SCOPED_TRACE("killed after write " + std::to_string(killAt));
    ASSERT_TRUE(s.whole);
    EXPECT_GE(s.levelMax, s.level);
    // Each recorded win advanced the level from level 1 and put its stars in the chest's meter
    // (less one chest once it was opened); nothing else moves either.
    EXPECT_EQ(s.level, 1 + s.reviews);
    const int meterBefore = StartingStars + s.stars;
    EXPECT_TRUE(s.winReward == meterBefore || s.winReward == meterBefore - ChestStars) << s.winReward;
    // Before the chest opens, stocks only go down (a spend); a reward without its cost would
    // raise them.
    if (s.winReward == meterBefore) {
      EXPECT_LE(s.stocks, StartingStocks);
    }
    // The hint's stock and the tile it took are one commit.
    if (s.onLosingBoard) {
      EXPECT_EQ(s.hint == 2, s.hintTaken) << "hint stock " << s.hint;
    }
    EXPECT_EQ(s.boardStored, s.boardReads) << "a stored board always reads";
    if (s.historyStored) {
      EXPECT_TRUE(s.historyReads) << "a stored undo history always reads whole";
    }
    EXPECT_EQ(RestartResumes(dir.Path()), 0) << "the restarted level is the stored board";
  }
  EXPECT_GT(checked, 10);
}

// The tour on a store that cannot keep anything, read-only or on a full disk from the start: the
// game plays on in memory and says so once on its notice, which the built-in player answers, so
// the tour ends instead of waiting on the notice; the file keeps what it held.
TEST(StoreTroubleTour, EndsOnAStoreThatCannotBeWritten) {
  TourAssets();
  //                               read-only
  const std::pair<const char*, bool> cases[] = {{"read-only", true}, {"full disk", false}};
  for (const auto& [what, readOnly] : cases) {
    TmpFs fs("2m");
    if (!fs.Mounted()) GTEST_SKIP() << fs.Why();
    const std::filesystem::path dir = fs.Path() / "data";
    std::filesystem::create_directories(dir);
    SeedStore(dir);
    if (readOnly) {
      ASSERT_TRUE(fs.SetReadOnly(true)) << what;
    } else {
      fs.Fill();
    }
    const int code = InChild([&] {
      return game_process::Run(dir, {"--autoplay", "2", "--assets", TourAssets().string()});
    });
    EXPECT_EQ(code, 0) << what << ": the tour did not end by itself";
    EXPECT_EQ(ReadStore(dir).level, 1) << what << ": the file kept what it held";
  }
}

TmpFs* diskToFill = nullptr;  // in the child: the disk that fills up right after the first win

void FillTheDiskAfterTheFirstWin() {
  // Only the game state is looked at here, inside the store's commit: never the store itself.
  if (diskToFill == nullptr || GameManager::gameState != GameState::Win) return;
  diskToFill->Fill();
  diskToFill = nullptr;
}

// The tour on a disk that fills up right after its first win is stored: the game moves to memory
// with one line, answers its notice and plays on, so after three wins the game in memory is at
// the fourth level; the file keeps the first win and stays whole.
TEST(StoreTroubleTour, ADiskThatFillsAfterTheFirstWinGoesOnInMemory) {
  TourAssets();
  TmpFs fs("2m");
  if (!fs.Mounted()) GTEST_SKIP() << fs.Why();
  const std::filesystem::path dir = fs.Path() / "data";
  std::filesystem::create_directories(dir);
  PlayerPrefs::Use(dir);
  IPlayerPrefs::SetInt("PrivacyStatement", 1);
  IPlayerPrefs::SetInt("TUTORIAL_REMOVE_BLOCK", 1);
  IPlayerPrefs::SetInt("TUTORIAL_ROTATION_BLOCK", 1);
  PlayerPrefs::Close();
  const int code = InChild([&] {
    static std::atomic<int> storeLines{0};
    Debug::SetSink([](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error && text.find("PlayerPrefs") != std::string_view::npos) ++storeLines;
    });
    diskToFill = &fs;
    PrefsStore::ObserveCommits(&FillTheDiskAfterTheFirstWin);
    const int played =
        game_process::Run(dir, {"--autoplay", "3", "--player", "solver", "--assets", TourAssets().string()});
    if (played != 0) return 10 + played;   // the tour did not end by itself
    if (diskToFill != nullptr) return 20;  // the disk never filled
    if (!PlayerPrefs::Store().InMemory()) return 30;
    if (Settings::CurrentLevel() != 3) return 40 + std::clamp(Settings::CurrentLevel(), 0, 9);
    if (storeLines != 1) return 50 + std::min(storeLines.load(), 9);
    return 0;
  });
  EXPECT_EQ(code, 0) << "10+: the tour stalled; 20: no disk filled; 30: not in memory; 40+N: at level N in "
                        "memory; 50+N: N store lines";
  const StoreState file = ReadStore(dir);
  EXPECT_TRUE(file.whole);
  EXPECT_GE(file.level, 1) << "the first win was stored before the disk filled";
  EXPECT_LT(file.level, 3) << "the file keeps only what it took before";
}

INSTANTIATE_TEST_SUITE_P(Shards, KillTest, testing::Range(0, Shards));

}  // namespace
