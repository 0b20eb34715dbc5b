// The settings store on a real preference database: fresh-install defaults, stock events,
// refused spends, the review map, reset, rating, and every value seen again after a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "persistence/BuildConfig.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "persistence/StoredJson.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

using Zelto::Settings;

namespace {

// Records every stock event with its payload and the stock the store holds at that moment.
class StockEvents {
 public:
  // The dispatcher is a process-wide singleton, so these listeners outlive the test body unless
  // the destructor takes them off again.
  StockEvents() {
    for (EventKey key : Keys) EventDispatcher::Instance().AddListener(key, Callback());
  }
  // Removal passes a freshly built callback for the same object and method. Without it the
  // dispatcher would keep a pointer to a destroyed recorder and call it on the next stock change,
  // possibly in another test.
  ~StockEvents() {
    for (EventKey key : Keys) EventDispatcher::Instance().RemoveListener(key, Callback());
  }
  // A copy would have a new address that was never registered, and its destructor would try to
  // remove listeners it never added.
  StockEvents(const StockEvents&) = delete;
  StockEvents& operator=(const StockEvents&) = delete;

  struct Seen {
    int payload;
    int hint, revert, shuffle;  // the stocks in the store when the event arrived
  };
  std::vector<Seen> seen;

 private:
  static constexpr EventKey Keys[] = {EventKey::HINT_CHANGED, EventKey::REVERT_CHANGED, EventKey::SHUFFLE_CHANGED};
  EventCallback Callback() { return EventCallback::Of<&StockEvents::On>(this); }
  // The stocks are read back inside the callback, not after it, so each record shows whether the
  // store was written before the event went out. any_cast throws std::bad_any_cast if the payload
  // is not exactly an int.
  void On(const Payload& payload) {
    seen.push_back({std::any_cast<int>(payload), Settings::Hint(), Settings::Revert(), Settings::Shuffle()});
  }
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own directory
// and no stored keys.
class SettingsTest : public ::testing::Test {
 protected:
  // The config is installed again for every test, so one that replaces it with an empty config
  // does not affect the next.
  void SetUp() override {
    PlayerPrefs::Use(dir.Path());
    BuildConfig config;
    config.storePagePrefix = "https://store.test/app?id=";
    config.applicationIdentifier = "org.tessera.test";
    BuildConfig::Use(config);
  }
  // Openers set by the tests capture locals by reference, and those are gone once the body
  // returns, so the opener is dropped here. The store is closed before the fixture's destructor
  // destroys the directory member under it.
  void TearDown() override {
    Settings::SetUrlOpener({});
    PlayerPrefs::Close();
  }
  TempDir dir;
};

// The clock doubles as a label: tests give each board a different time and later recognise it by
// that number.
GameData Board(float time) {
  GameData game(3);
  game.RestoreTime(time);
  return game;
}

}  // namespace

// Nothing is written before these reads. The three stocks that publish events start at 3, the
// other numbers at 0, and stored objects read as none.
TEST_F(SettingsTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(Settings::Hint(), 3);
  EXPECT_EQ(Settings::Revert(), 3);
  EXPECT_EQ(Settings::Shuffle(), 3);
  for (int32_t value : {Settings::RemoveBlock(), Settings::WinReward(), Settings::WatchVideoCount(),
                        Settings::CurrentLevel(), Settings::LevelMax(), Settings::CacheLevel()}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_FALSE(Settings::Rated());
  EXPECT_FALSE(Settings::Gdpr());
  EXPECT_FALSE(Settings::CurrentBoard());
  EXPECT_FALSE(Settings::CacheBoard());
  EXPECT_FALSE(Settings::Review());
  EXPECT_FALSE(Settings::DataLevel());
}

// Each setter is checked against the literal key, because a renamed key would make values already
// stored read as absent. The names do not always match the property: hints are kept under
// ROTATION_BLOCK and shuffles under COIN.
TEST_F(SettingsTest, EveryPropertyUsesItsOwnKey) {
  //  setter                        key                  value
  const struct {
    void (*set)(int32_t);
    const char* key;
  } cases[] = {
      {Settings::SetCurrentLevel, "CURRENT_LEVEL"},
      {Settings::SetLevelMax, "LEVEL_MAX"},
      {Settings::SetHint, "ROTATION_BLOCK"},
      {Settings::SetRevert, "REVERT"},
      {Settings::SetShuffle, "COIN"},
      {Settings::SetRemoveBlock, "REMOVE_BLOCK"},
      {Settings::SetWinReward, "WIN_REWARD"},
      {Settings::SetWatchVideoCount, "WATCH_VIDEO_COUNT"},
      {Settings::SetCacheLevel, "CACHE_LEVEL"},
  };
  // Every setter gets a different number, 11 for the first up to 19 for the last, so a value left
  // by an earlier setter cannot pass for the current one. The fallback of -1 shows up when the key
  // was not written.
  int32_t value = 10;
  for (const auto& c : cases) {
    c.set(++value);
    EXPECT_EQ(IPlayerPrefs::GetInt(c.key, -1), value) << c.key;
  }
  Settings::SetRated(true);
  Settings::SetGdpr(true);
  EXPECT_EQ(IPlayerPrefs::GetInt("RATED"), 1);
  EXPECT_EQ(IPlayerPrefs::GetInt("GDPR"), 1);
  // Both boards are stored before either is read, so a shared key would show as the wrong clock.
  Settings::SetCurrentBoard(Board(10));
  Settings::SetCacheBoard(Board(20));
  EXPECT_EQ(Settings::CurrentBoard()->Time(), 10.0f);
  EXPECT_EQ(Settings::CacheBoard()->Time(), 20.0f);
  // The search text is a prefix of the number, so it matches whether the clock is written as 20 or
  // 20.0.
  EXPECT_NE(IPlayerPrefs::GetString("CACHE_BOARD").find("\"time\":20"), std::string::npos);
}

TEST_F(SettingsTest, StocksPublishTheirNewValueAfterTheWrite) {
  StockEvents events;
  // The stock starts at its default of 3, so adding 1 stores 4 although the key did not exist
  // before.
  Settings::AddShuffle(1);
  EXPECT_EQ(IPlayerPrefs::GetInt("COIN"), 4);
  ASSERT_EQ(events.seen.size(), 1u);
  EXPECT_EQ(events.seen[0].payload, 4);
  EXPECT_EQ(events.seen[0].shuffle, 4);  // a listener reading the stock sees the new value

  // A spend publishes what is left, not the amount taken: 3 - 2 = 1. Its event is the second one
  // recorded, and the plain set below makes the third.
  EXPECT_TRUE(Settings::SpendHint(2));
  EXPECT_EQ(Settings::Hint(), 1);
  Settings::SetRevert(7);
  ASSERT_EQ(events.seen.size(), 3u);
  EXPECT_EQ(events.seen[1].payload, 1);
  EXPECT_EQ(events.seen[1].hint, 1);
  EXPECT_EQ(events.seen[2].payload, 7);
  EXPECT_EQ(events.seen[2].revert, 7);

  Settings::AddRemoveBlock(2);
  Settings::AddWinReward(3);
  // The stock goes from 0 to 2 and then to 1, while the event count stays at the three recorded
  // before.
  EXPECT_TRUE(Settings::SpendRemoveBlock(1));
  EXPECT_EQ(events.seen.size(), 3u);  // the wheel stock and the meter publish nothing
  EXPECT_EQ(Settings::RemoveBlock(), 1);
}

TEST_F(SettingsTest, ASpendBeyondTheStockIsRefusedAndChangesNothing) {
  Settings::SetHint(0);
  // The recorder is created after SetHint, whose own event would otherwise break the check that
  // nothing was published.
  StockEvents events;
  EXPECT_FALSE(Settings::SpendHint(1));
  EXPECT_EQ(IPlayerPrefs::GetInt("ROTATION_BLOCK", -1), 0);
  // These two stocks were never written and hold the default 3, so 4 is the smallest spend that
  // must be refused.
  EXPECT_FALSE(Settings::SpendRevert(4));
  EXPECT_FALSE(Settings::SpendShuffle(4));
  EXPECT_FALSE(Settings::SpendRemoveBlock(1));
  EXPECT_TRUE(events.seen.empty());
  // A refused spend does not write the default back either: the key is still absent.
  EXPECT_FALSE(IPlayerPrefs::HasKey("REVERT"));
  // The limit is inclusive: a stock of 3 covers 3 but not 4, and an empty stock still covers a
  // spend of 0.
  EXPECT_TRUE(Settings::CanRevert(3));
  EXPECT_FALSE(Settings::CanRevert(4));
  EXPECT_FALSE(Settings::CanHint(1));
  EXPECT_TRUE(Settings::CanHint(0));
}

TEST_F(SettingsTest, TheMeterGoesBelowZeroAndSumsStayInRange) {
  Settings::SetWinReward(10);
  // Unlike the stocks, the meter has no refusal: 10 - 15 is stored as -5 and read back with its
  // sign.
  Settings::SpendWinReward(15);
  EXPECT_EQ(IPlayerPrefs::GetInt("WIN_REWARD"), -5);
  EXPECT_EQ(Settings::WinReward(), -5);
  Settings::SetHint(INT_MAX);
  Settings::AddHint(1);  // no bound and no check, but no undefined arithmetic either
  EXPECT_EQ(Settings::Hint(), Settings::MaxCount);
}

namespace {
std::vector<Zelto::StockChange> heard;
void Hear(const Zelto::StockChange& change) { heard.push_back(change); }
int commits = 0;
void CountCommit() { ++commits; }
}  // namespace

// The game's one path for stock changes: each writes in one commit, is heard with its reason,
// pins at the top of the range and refuses what would make no sense.
TEST_F(SettingsTest, CreditAndSpendWriteOnceAndAreHeardWithTheirReason) {
  using Zelto::Stock;
  using Zelto::StockReason;
  //  operation  stock  amount  stored before  answer  stored after  heard  error
  const struct {
    bool credit;
    Stock stock;
    int amount;
    int before;
    bool answer;  // Spend's answer; a credit answers true when it wrote
    int after;
    bool errs;
  } rows[] = {
      {true, Stock::Hint, 2, 3, true, 5, false},
      {true, Stock::Shuffle, 0, 3, true, 3, false},
      {true, Stock::Revert, 5, Settings::MaxCount - 1, true, Settings::MaxCount, false},
      {true, Stock::Hint, -1, 3, false, 3, true},
      {false, Stock::Shuffle, 3, 3, true, 0, false},
      {false, Stock::Revert, 2, 1, false, 1, false},
      {false, Stock::Hint, -2, 1, false, 1, true},
  };
  for (const auto& row : rows) {
    const std::string what = std::string(row.credit ? "credit " : "spend ") + std::to_string(row.amount);
    Settings::SetHint(row.before);
    Settings::SetRevert(row.before);
    Settings::SetShuffle(row.before);
    heard.clear();
    commits = 0;
    ScopedLogCapture log;
    Settings::ObserveStocks(&Hear);
    PrefsStore::ObserveCommits(&CountCommit);
    bool answer = true;
    if (row.credit) {
      Settings::Credit(row.stock, row.amount, StockReason::Quest);
    } else {
      answer = Settings::Spend(row.stock, row.amount, StockReason::Booster);
    }
    PrefsStore::ObserveCommits(nullptr);
    Settings::ObserveStocks(nullptr);
    const bool wrote = row.answer;
    if (!row.credit) {
      EXPECT_EQ(answer, row.answer) << what;
    }
    EXPECT_EQ(Settings::Count(row.stock), row.after) << what;
    EXPECT_EQ(commits, wrote ? 1 : 0) << what;
    EXPECT_EQ(log.Count(LogLevel::Error), row.errs ? 1u : 0u) << what;
    ASSERT_EQ(heard.size(), wrote ? 1u : 0u) << what;
    if (wrote) {
      EXPECT_EQ(heard[0].stock, row.stock) << what;
      EXPECT_EQ(heard[0].reason, row.credit ? StockReason::Quest : StockReason::Booster) << what;
      EXPECT_EQ(heard[0].amount, row.credit ? row.amount : -row.amount) << what;
      EXPECT_EQ(heard[0].balance, row.after) << what;
    }
  }
}

// A store holding numbers the game never writes (damaged, edited by hand) reads them clamped to
// what play can reach, so adding the next level or a win's stars cannot overflow.
TEST_F(SettingsTest, StoredNumbersAtTheEdgesOfAnIntReadClampedToTheirRange) {
  // Each row pairs a key with the getter that reads it, so one loop can run all the ranges.
  struct Case {
    const char* key;
    int32_t stored;
    int32_t (*read)();
    int32_t expected;
  };
  // Levels are held to 0..MaxLevel and counts to 0..MaxCount. The win reward alone has a negative
  // side, down to -MaxCount, because spending may take it below zero. The rows with 41 and 14 show
  // that values inside the range pass through unchanged.
  const Case cases[] = {
      // key                  stored     read                        expected
      {"CURRENT_LEVEL", INT_MAX, &Settings::CurrentLevel, Settings::MaxLevel},
      {"CURRENT_LEVEL", INT_MIN, &Settings::CurrentLevel, 0},
      {"CURRENT_LEVEL", -1, &Settings::CurrentLevel, 0},
      {"CURRENT_LEVEL", 41, &Settings::CurrentLevel, 41},
      {"LEVEL_MAX", INT_MAX, &Settings::LevelMax, Settings::MaxLevel},
      {"LEVEL_MAX", -7, &Settings::LevelMax, 0},
      {"CACHE_LEVEL", INT_MAX, &Settings::CacheLevel, Settings::MaxLevel},
      {"CACHE_LEVEL", INT_MIN, &Settings::CacheLevel, 0},
      {"WIN_REWARD", INT_MAX, &Settings::WinReward, Settings::MaxCount},
      {"WIN_REWARD", INT_MIN, &Settings::WinReward, -Settings::MaxCount},
      {"WIN_REWARD", 14, &Settings::WinReward, 14},
      {"ROTATION_BLOCK", INT_MAX, &Settings::Hint, Settings::MaxCount},
      {"ROTATION_BLOCK", -1, &Settings::Hint, 0},
      {"REVERT", INT_MIN, &Settings::Revert, 0},
      {"COIN", INT_MAX, &Settings::Shuffle, Settings::MaxCount},
      {"REMOVE_BLOCK", INT_MIN, &Settings::RemoveBlock, 0},
      {"WATCH_VIDEO_COUNT", INT_MAX, &Settings::WatchVideoCount, Settings::MaxCount},
      {"WATCH_VIDEO_COUNT", -3, &Settings::WatchVideoCount, 0},
  };
  for (const Case& c : cases) {
    // Writing through IPlayerPrefs goes around the setters of Settings, so the extreme number
    // really is in the store when the getter runs.
    IPlayerPrefs::SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " holding " << c.stored;
    EXPECT_EQ(IPlayerPrefs::GetInt(c.key), c.stored) << "reading changes nothing stored";
  }
  // The next level after the highest stays within an int, and reads back as the highest.
  IPlayerPrefs::SetInt("CURRENT_LEVEL", INT_MAX);
  // The getter has already brought INT_MAX down to MaxLevel, so the addition works on the clamped
  // number. Adding 1 to the raw stored value would be signed overflow.
  Settings::SetCurrentLevel(Settings::CurrentLevel() + 1);
  EXPECT_EQ(Settings::CurrentLevel(), Settings::MaxLevel);
}

TEST_F(SettingsTest, FlagsAreTrueOnlyForOne) {
  // 2 would count as true under the usual nonzero rule; here it reads as false.
  IPlayerPrefs::SetInt("RATED", 2);
  EXPECT_FALSE(Settings::Rated());
  IPlayerPrefs::SetInt("GDPR", 1);
  EXPECT_TRUE(Settings::Gdpr());
}

TEST_F(SettingsTest, RewardMaxDoublesFromLevelOneHundred) {
  // The highest level reached decides the reward: 99 still gives 15, and 100 itself is the first
  // value to give 30.
  Settings::SetLevelMax(99);
  EXPECT_EQ(Settings::RewardMax(), 15);
  Settings::SetLevelMax(100);
  EXPECT_EQ(Settings::RewardMax(), 30);
}

TEST_F(SettingsTest, EachLevelKeepsItsBestReview) {
  // The first report has no stored map to change, so SetReview has to create one.
  Settings::SetReview(7, 1);  // nothing stored yet: a map with one pair
  ASSERT_TRUE(Settings::Review());
  EXPECT_EQ(Settings::Review()->datas.size(), 1u);
  EXPECT_EQ(Settings::Review()->Item(7), 1);

  //  level  reported  kept afterwards
  const int cases[][3] = {{5, 3, 3}, {5, 2, 3}, {5, 3, 3}, {5, 4, 4}, {7, 0, 1}, {7, 2, 2}};
  // A report replaces the kept value only when it is higher. Level 5 goes 3, 3, 3, 4: the 2 is
  // ignored and the 4 taken. Level 7 already holds 1, so 0 leaves it alone and 2 raises it.
  for (const auto& c : cases) {
    Settings::SetReview(c[0], c[1]);
    EXPECT_EQ(Settings::Review()->Item(c[0]), c[2]) << c[0] << " " << c[1];
  }
  // Pairs stay in the order in which their levels were first reported, and a better result
  // replaces the value in place: level 7 still comes before level 5, each appearing once.
  EXPECT_EQ(IPlayerPrefs::GetString("REVIEW"), "{\"datas\":[{\"value\":2,\"level\":7},{\"value\":4,\"level\":5}]}");
  // -1 marks a level with no entry, which keeps it apart from one reviewed with 0.
  EXPECT_EQ(Settings::Review()->Item(99), -1);
  EXPECT_FALSE(Settings::Review()->ContainsKey(99));
}

TEST_F(SettingsTest, ResetDataRemovesOnlyTheBoardsAndTheCacheLevel) {
  Settings::SetCurrentLevel(4);
  Settings::SetLevelMax(6);
  Settings::SetHint(1);
  Settings::SetCacheLevel(4);
  Settings::SetCurrentBoard(Board(50));
  Settings::SetCacheBoard(Board(100));
  // Progress and stocks must survive: the level, the highest level and the spent hints keep their
  // values, and the untouched revert stock still reads as 3.
  Settings::ResetData();
  EXPECT_FALSE(IPlayerPrefs::HasKey("CURRENT_BOARD"));
  EXPECT_FALSE(IPlayerPrefs::HasKey("CACHE_BOARD"));
  EXPECT_FALSE(IPlayerPrefs::HasKey("CACHE_LEVEL"));
  EXPECT_EQ(Settings::CurrentLevel(), 4);
  EXPECT_EQ(Settings::LevelMax(), 6);
  EXPECT_EQ(Settings::Hint(), 1);
  EXPECT_EQ(Settings::Revert(), 3);
}

// Reduces a history to its clocks, oldest first, so that order and content can be compared in one
// expression.
std::vector<float> Clocks(const std::vector<GameData>& history) {
  std::vector<float> out;
  for (const GameData& board : history) out.push_back(board.Time());
  return out;
}

TEST_F(SettingsTest, TheBoardInProgressKeepsItsHistoryWritingOnlyWhatChanged) {
  std::vector<GameData> history;
  for (float t : {100.0f, 90.0f, 80.0f}) history.push_back(Board(t));
  // The last argument says how many snapshots at the front of the history are unchanged since the
  // previous write. With 0, all three are written.
  Settings::SetBoardInProgress(Board(75), history, 0);
  EXPECT_EQ(Clocks(*Settings::BoardHistory()), (std::vector<float>{100, 90, 80}));
  EXPECT_EQ(Settings::CurrentBoard()->Time(), 75.0f);

  // Two reverts and a new move: the snapshots already stored stay as they are.
  history.pop_back();
  history.pop_back();
  Settings::SetBoardInProgress(Board(88), history, 1);
  // The history shrank from three snapshots to one, so the key of the third must be gone and not
  // linger behind the smaller count.
  EXPECT_FALSE(IPlayerPrefs::HasKey("CURRENT_HISTORY_2"));
  history.push_back(Board(70));
  IPlayerPrefs::SetString("CURRENT_HISTORY_0", ToJson(Board(99)));  // a marker: not written again
  // Only the first snapshot is declared unchanged, so slot 0 keeps the marker 99 though the
  // history in memory says 100, and slot 1 receives 70.
  Settings::SetBoardInProgress(Board(70), history, 1);
  EXPECT_EQ(Clocks(*Settings::BoardHistory()), (std::vector<float>{99, 70}));

  // A level change removed the stored history: all of it is written again.
  Settings::ClearBoardHistory();
  // The argument claims that both snapshots are stored, but the clear has removed them. Trusting
  // the claim would leave a count with nothing behind it; the 100 in slot 0 shows that it was
  // written again from memory.
  Settings::SetBoardInProgress(Board(70), history, 2);
  EXPECT_EQ(Clocks(*Settings::BoardHistory()), (std::vector<float>{100, 70}));

  Settings::ResetData();
  EXPECT_FALSE(IPlayerPrefs::HasKey("CURRENT_HISTORY"));
  EXPECT_FALSE(IPlayerPrefs::HasKey("CURRENT_HISTORY_0"));
  EXPECT_FALSE(IPlayerPrefs::HasKey("CURRENT_HISTORY_1"));
  EXPECT_FALSE(Settings::BoardHistory());
}

// A board with a tray of tiles tray, under limit limit.
std::string TrayBoard(int32_t limit, int tray, float time) {
  GameData board = Board(time);
  board.CountLimit = limit;
  for (int i = 0; i < tray; ++i) board.squares.push_back(std::make_shared<Square>(0, 10 + i % 3, Square::Type::Ruby));
  return ToJson(board);
}

TEST_F(SettingsTest, AHistoryKeepsTheSnapshotsBeforeAMissingOrBadOneWithOneWarning) {
  const std::string ok = ToJson(Board(100));
  // A snapshot taken while a revive's nine slots were open, by a version that copied the board
  // without its limit: eight tiles under the usual seven.
  const std::string revived = TrayBoard(7, 8, 60);
  //  stored count   stored snapshots (null: none)               read back   warnings
  const struct {
    int32_t count;
    std::vector<const char*> snapshots;
    size_t kept;
    size_t warnings;
  } rows[] = {
      {3, {ok.c_str(), "{\"CountLimit\":3}", ok.c_str()}, 1, 1},
      {3, {ok.c_str(), ok.c_str(), nullptr}, 2, 1},
      {2147483647, {ok.c_str()}, 1, 1},
      {2, {"{\"boardDatas\":7}", ok.c_str()}, 0, 1},
      {3, {ok.c_str(), revived.c_str(), ok.c_str()}, 3, 0},
  };
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.snapshots.size(); ++i)
      if (row.snapshots[i] != nullptr)
        IPlayerPrefs::SetString("CURRENT_HISTORY_" + std::to_string(i), row.snapshots[i]);
    IPlayerPrefs::SetInt("CURRENT_HISTORY", row.count);
    ScopedLogCapture log;
    const std::optional<std::vector<GameData>> history = Settings::BoardHistory();
    EXPECT_EQ(history ? history->size() : 0u, row.kept) << row.count;
    EXPECT_EQ(history.has_value(), row.kept > 0) << row.count;
    EXPECT_EQ(log.Count(LogLevel::Warning), row.warnings) << row.count;
    // A damaged count does not keep the removal going.
    Settings::ResetData();
    EXPECT_FALSE(IPlayerPrefs::HasKey("CURRENT_HISTORY")) << row.count;
    EXPECT_FALSE(IPlayerPrefs::HasKey("CURRENT_HISTORY_0")) << row.count;
  }
}

TEST_F(SettingsTest, ASnapshotIsReadByTheTrayLimitItWasTakenWith) {
  //  limit stored   tray tiles   read back with limit (0: refused)
  const struct {
    int32_t limit;
    int tray;
    int32_t readLimit;
  } rows[] = {{7, 7, 7}, {9, 9, 9}, {7, 8, 9}, {7, 9, 9}, {7, 10, 0}, {9, 10, 0}, {8, 8, 0}};
  for (const auto& row : rows) {
    IPlayerPrefs::SetString("CURRENT_HISTORY_0", TrayBoard(row.limit, row.tray, 50));
    IPlayerPrefs::SetInt("CURRENT_HISTORY", 1);
    ScopedLogCapture log;
    const std::optional<std::vector<GameData>> history = Settings::BoardHistory();
    ASSERT_EQ(history.has_value(), row.readLimit > 0) << row.limit << " " << row.tray;
    if (history) {
      EXPECT_EQ(history->front().CountLimit, row.readLimit) << row.limit << " " << row.tray;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), row.readLimit > 0 ? 0u : 1u) << row.limit << " " << row.tray;
  }
  // The board in progress is the game's own: a tray over its limit there is refused.
  IPlayerPrefs::SetString("CURRENT_BOARD", TrayBoard(7, 8, 50));
  ScopedLogCapture log;
  EXPECT_FALSE(Settings::CurrentBoard());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// A board of layers of side x side cells, each cell a tile of face face.
std::string ShapedBoard(int layers, int x, int y, int face) {
  std::string cells;
  for (int i = 0; i < x * y; ++i)
    cells += (i ? "," : "") + std::string("{\"index\":") + std::to_string(i) + ",\"value\":" + std::to_string(face) +
             ",\"type\":1}";
  const std::string layer = "{\"board\":{\"coordinates\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                            "},\"data\":[" + cells + "]}}";
  std::string list;
  for (int i = 0; i < layers; ++i) list += (i ? "," : "") + layer;
  return "{\"CountLimit\":7,\"boardDatas\":[" + list + "],\"squares\":[],\"time\":50}";
}

TEST_F(SettingsTest, AStoredBoardHoldsNoMoreThanTheGameCanDeal) {
  //  layers   x    y    face   read back
  const struct {
    int layers;
    int x;
    int y;
    int face;
    bool kept;
  } rows[] = {
      {3, 8, 9, 59, true},                              // three full layers of the largest grid dealt
      {Settings::MaxStoredLayers, 3, 3, 1, true},       // as many layers as a stored board may hold
      {Settings::MaxStoredLayers + 1, 1, 1, 1, false},  // a layer more
      {102, 1, 1, 1, false},                            // a tower that never ends its level
      {1, Settings::MaxStoredSide + 1, 1, 1, false},    // too wide
      {1, 1, Settings::MaxStoredSide + 1, 1, false},    // too deep
      {2, 12, 12, 1, false},                            // 288 tiles
      {1, 3, 3, Settings::MaxStoredFace, true},         // the highest face
      {1, 3, 3, Settings::MaxStoredFace + 1, false},    // a face no skin has
      {1, 3, 3, -4, false},                             // a face below none
  };
  for (const auto& row : rows) {
    IPlayerPrefs::SetString("CURRENT_BOARD", ShapedBoard(row.layers, row.x, row.y, row.face));
    ScopedLogCapture log;
    EXPECT_EQ(Settings::CurrentBoard().has_value(), row.kept) << row.layers << " " << row.x << "x" << row.y;
    EXPECT_EQ(log.Count(LogLevel::Warning), row.kept ? 0u : 1u) << row.layers << " " << row.x << "x" << row.y;
  }
  // 100,000 one-cell layers are refused by their length, before any of it is parsed.
  IPlayerPrefs::SetString("CURRENT_BOARD", ShapedBoard(100000, 1, 1, 1));
  ScopedLogCapture log;
  EXPECT_FALSE(Settings::CurrentBoard());
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("bytes of text"), std::string::npos);
}

TEST_F(SettingsTest, AnUnreadableBoardIsNoneAndStaysStored) {
  IPlayerPrefs::SetString("CURRENT_BOARD", "{\"boardDatas\":7}");
  ScopedLogCapture log;
  // boardDatas holds a number where a list belongs. The read gives none and warns once, but leaves
  // the text in place, so reading never destroys a save.
  EXPECT_FALSE(Settings::CurrentBoard());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(IPlayerPrefs::GetString("CURRENT_BOARD"), "{\"boardDatas\":7}");
}

TEST_F(SettingsTest, AddLevelAppendsToAStoredListOnly) {
  {
    ScopedLogCapture log;
    // With no list stored, the board is dropped with a warning and no list is created on the side.
    Settings::AddLevel(Board(30));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(IPlayerPrefs::HasKey("DATA_LEVEL"));
  }
  // An empty list is not the same as an absent one: once it is stored, appending works.
  Settings::SetDataLevel(DataLevel{});
  Settings::AddLevel(Board(30));
  Settings::AddLevel(Board(40));
  ASSERT_TRUE(Settings::DataLevel());
  ASSERT_EQ(Settings::DataLevel()->gameDatas.size(), 2u);
  EXPECT_EQ(Settings::DataLevel()->gameDatas[1].Time(), 40.0f);
}

TEST_F(SettingsTest, RateOpensTheStorePageThenMarksRated) {
  std::vector<std::string> opened;
  // The opener's return value decides the outcome: only true lets Rate mark the game as rated.
  Settings::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    EXPECT_FALSE(Settings::Rated());  // opened first, marked afterwards
    return true;
  });
  EXPECT_TRUE(Settings::Rate());
  // The address is the configured prefix followed directly by the application identifier, with
  // nothing put between them.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.test/app?id=org.tessera.test"}));
  EXPECT_TRUE(Settings::Rated());
  // Nothing is checked after these calls; they only have to return.
  Settings::PostLeaderboard();
  Settings::LoginLeaderboard();
}

TEST_F(SettingsTest, RateWithNowhereToGoLeavesRatedUnset) {
  // what goes wrong: the opener fails; no store page is configured
  for (const bool configured : {true, false}) {
    SCOPED_TRACE(configured ? "opener fails" : "no store page");
    int calls = 0;
    Settings::SetUrlOpener([&](const std::string&) {
      ++calls;
      return false;
    });
    if (!configured) BuildConfig::Use(BuildConfig{});
    ScopedLogCapture log;
    EXPECT_FALSE(Settings::Rate());
    EXPECT_FALSE(Settings::Rated());
    // The missing page is noticed before the opener is reached, so it is never called in the
    // second round.
    EXPECT_EQ(calls, configured ? 1 : 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  }
}

TEST_F(SettingsTest, TheBuildsConfigNamesAStorePage) {
  // The macro expands to a string literal, which the compiler joins with the file name after it.
  const BuildConfig shipped = BuildConfig::Load(TESSERA_SOURCE_ASSETS "/config.json");
  EXPECT_FALSE(shipped.storePagePrefix.empty());
  EXPECT_FALSE(shipped.applicationIdentifier.empty());
  EXPECT_FALSE(shipped.privacyPolicyUrl.empty());
  ScopedLogCapture log;
  // A document that is no object is reported as an error and yields the defaults, here an empty
  // prefix.
  const BuildConfig broken = BuildConfig::Parse("[\"not\", \"an object\"]");
  EXPECT_TRUE(broken.storePagePrefix.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // A member of the wrong type is ignored and keeps its default instead of being converted to the
  // text 5.
  EXPECT_EQ(BuildConfig::Parse("{\"storePagePrefix\":5}").storePagePrefix, "");
}

TEST_F(SettingsTest, TheBuildsConfigSwitchesWinnableDealsOnUnlessItSaysFalse) {
  EXPECT_TRUE(BuildConfig::Load(TESSERA_SOURCE_ASSETS "/config.json").onlyWinnableDeals);
  //  config text                          switch   warnings
  const struct {
    const char* json;
    bool on;
    size_t warnings;
  } cases[] = {
      {R"({"onlyWinnableDeals": false})", false, 0},
      {R"({"onlyWinnableDeals": true})", true, 0},
      {R"({})", true, 0},
      {R"({"onlyWinnableDeals": "no"})", true, 1},
  };
  // Only an explicit false switches it off. A missing member keeps true silently, while the text
  // "no" also keeps true but is reported.
  for (const auto& c : cases) {
    ScopedLogCapture log;
    EXPECT_EQ(BuildConfig::Parse(c.json).onlyWinnableDeals, c.on) << c.json;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.json;
  }
}

TEST_F(SettingsTest, ASecondStoreAndASecondProcessSeeEveryValue) {
  Settings::SetCurrentLevel(12);
  Settings::SetLevelMax(30);
  // The shuffle stock starts at 3, so 5 is the number expected after the restart.
  Settings::AddShuffle(2);
  Settings::SetGdpr(true);
  Settings::SetReview(3, 2);
  Settings::SetCurrentBoard(Board(77.5f));
  // The stored text is kept so that boards read later can be compared in full and not just by
  // their clock.
  const std::string board = IPlayerPrefs::GetString("CURRENT_BOARD");

  // A restart of the game in this process: the store is let go and opened anew.
  PlayerPrefs::Close();
  PlayerPrefs::Use(dir.Path());
  EXPECT_EQ(Settings::CurrentLevel(), 12);
  EXPECT_EQ(Settings::Shuffle(), 5);
  ASSERT_TRUE(Settings::CurrentBoard());
  EXPECT_EQ(ToJson(*Settings::CurrentBoard()), board);

#ifndef __EMSCRIPTEN__  // a WebAssembly program has no other process to fork
  // Another process on the same directory.
  const pid_t pid = fork();
  if (pid == 0) {
    PlayerPrefs::Use(dir.Path());
    // A failed expectation in the child would not reach the parent's test result, so each check
    // has its own exit code, and the code in the parent's failure message tells which value was
    // wrong.
    int code = 0;
    if (Settings::CurrentLevel() != 12)
      code = 1;
    else if (Settings::LevelMax() != 30)
      code = 2;
    else if (Settings::Shuffle() != 5)
      code = 3;
    else if (!Settings::Gdpr())
      code = 4;
    else if (!Settings::Review() || Settings::Review()->Item(3) != 2)
      code = 5;
    else if (!Settings::CurrentBoard() || ToJson(*Settings::CurrentBoard()) != board)
      code = 6;
    // _exit ends the child without running the exit handlers and stream flushes inherited from the
    // parent, and keeps it from returning into the test runner and repeating later tests.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit code only means something after a normal exit, so this is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST_F(SettingsTest, BoardsWrittenBeforeASigkillAreWholeAfterIt) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a WebAssembly program cannot fork a writer to kill";
#endif
  std::mt19937 rng(99);  // fixed: the same kill moments on every run
  // Carried across the rounds: each new child continues at the next number, so the stored level
  // only rises and earlier reports stay valid lower bounds.
  int reported = -1;
  for (int round = 0; round < 3; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    PlayerPrefs::Close();  // the child opens its own connection
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      PlayerPrefs::Use(dir.Path());
      // The loop has no end of its own; the child stops when it is killed or when a write to the
      // pipe fails.
      for (int i = reported + 1;; ++i) {
        Settings::SetCurrentBoard(Board(static_cast<float>(i % 100)));
        Settings::SetLevelMax(i);
        // The number is sent only after both values were stored, so any number the parent reads
        // stands for a finished save. Reporting earlier would make the check on LevelMax fail at
        // random.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
      }
    }
    // The parent must let go of its own write end, or the read loop below would never see the end
    // of the pipe and would hang.
    close(fds[1]);
    // The kill comes after 30 ms to just under 120 ms, at a different point of the writing in each
    // round.
    usleep(static_cast<useconds_t>(30000 + rng() % 90000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Shows that the child was still running when the signal came and had not stopped with its own
    // exit code.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Bytes already in the pipe survive their writer, so draining it after the wait leaves the
    // last completed save in reported.
    int value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);
    ASSERT_GE(reported, 0) << "round " << round;

    PlayerPrefs::Use(dir.Path());
    EXPECT_TRUE(PlayerPrefs::Store().IntegrityCheck());
    // The child may die after storing a level but before reporting it: with 41 reported, the store
    // may hold 41 or 42, but nothing lower.
    EXPECT_GE(Settings::LevelMax(), reported);
    // The capture starts after the store was reopened, so it covers just the reading of the board.
    ScopedLogCapture log;
    EXPECT_TRUE(Settings::CurrentBoard());  // never a torn text
    EXPECT_EQ(log.Lines().size(), 0u);
  }
}

TEST_F(SettingsTest, ADamagedDatabaseIsSetAsideAndPlayStartsFresh) {
  Settings::SetLevelMax(40);
  // The store has to let go of the file before it is overwritten.
  PlayerPrefs::Close();
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the store is opened again.
  std::ofstream(dir.Path() / PrefsStore::FileName, std::ios::binary | std::ios::trunc)
      << "this is not a database at all";
  // Here the capture starts before the reopening, because that is where the error is reported.
  ScopedLogCapture log;
  PlayerPrefs::Use(dir.Path());
  EXPECT_EQ(Settings::LevelMax(), 0);
  EXPECT_EQ(Settings::Hint(), 3);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  Settings::SetLevelMax(1);  // the fresh store takes writes
  EXPECT_EQ(Settings::LevelMax(), 1);
  size_t aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    // starts_with gives a bool, which adds 1 for each file set aside.
    aside += entry.path().filename().string().starts_with("prefs.sqlite3.damaged-");
  }
  EXPECT_EQ(aside, 1u);  // kept, never deleted
}
