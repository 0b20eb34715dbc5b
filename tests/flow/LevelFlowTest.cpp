// The level flow on the real scene with a real store: which board a level plays (saved, authored,
// generated), what a win, a loss, a skip and a replay do to the level number, the saved boards
// and the stocks, what analytics hears, and a restart on the same data directory.
#include <gtest/gtest.h>

#include <climits>

#include "model/DealSolver.h"
#include "persistence/BuildConfig.h"
#include "persistence/Settings.h"
#include "persistence/StoredJson.h"
#include "platform/engine/Resources.h"
#include "screen_stack/StackUI.h"
#include "support/PlayScene.h"
#include "support/TempDir.h"
#include "support/TmpFs.h"

using Zelto::Settings;

namespace {

const std::string Nine = R"({"layers": [["###", "###", "###"]]})";
const std::string Twelve = R"({"layers": [["####", "####", "####"]]})";

// Flattens layer by layer, cell by cell, and includes cells without a tile. The result therefore
// lines up index for index with Shape of the same board.
std::vector<int> Faces(const GameData& board) {
  std::vector<int> out;
  for (const BoardData& layer : board.boardDatas)
    for (const Square& cell : layer.board.data) out.push_back(cell.value);
  return out;
}
// Leaves the faces out, so two deals of one layout compare equal here while their Faces differ.
std::vector<int> Shape(const GameData& board) {
  std::vector<int> out;
  for (const BoardData& layer : board.boardDatas)
    for (const Square& cell : layer.board.data) out.push_back(static_cast<int>(cell.type));
  return out;
}

// The store is open before the test body runs, so a test can write Settings first and have the
// scene start from them. Each PlayScene is given the same directory. TearDown runs before the
// members are destroyed, so the store is closed while its directory still exists.
struct LevelFlow : ::testing::Test {
  TempDir dir;
  void SetUp() override { PlayerPrefs::Use(dir.Path()); }
  void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(LevelFlow, AStoredBoardResumesAsItWasWithoutDealingOrCaching) {
  {
    PlayScene first(dir.Path(), {.levels = {Nine}});
    first.Tap(first.Views().front());
    first.Settle();
    first.harness->engine().SetFocus(false);  // the app goes to the background
  }
  PlayerPrefs::Use(dir.Path());  // the closed scene let go of the store
  const std::optional<GameData> stored = Settings::CurrentBoard();
  ASSERT_TRUE(stored.has_value());
  Settings::SetCacheLevel(12);  // a marker the resumed level must not touch

  PlayScene second(dir.Path(), {.levels = {Nine}});
  EXPECT_EQ(Faces(second.Board()), Faces(*stored));
  ASSERT_EQ(second.Board().squares.size(), size_t{1});
  EXPECT_EQ(second.Board().squares[0]->value, stored->squares[0]->value);
  EXPECT_NEAR(second.Board().Time(), stored->Time(), 0.7f);  // less the fly-in of the new start
  EXPECT_EQ(second.Views().size(), size_t{8});
  EXPECT_EQ(second.field.smoothViews->Items().size(), size_t{1});
  EXPECT_EQ(Settings::CacheLevel(), 12);
}

TEST_F(LevelFlow, AnAuthoredLevelIsCachedBeforeItsDealAndReportsItsStart) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  const std::optional<GameData> cached = Settings::CacheBoard();
  ASSERT_TRUE(cached.has_value());
  EXPECT_EQ(Faces(*cached), std::vector<int>(9, 1));  // stored before the faces were dealt
  EXPECT_EQ(Shape(*cached), Shape(scene.Board()));
  EXPECT_EQ(Settings::CacheLevel(), 0);
  for (int face : Faces(scene.Board())) EXPECT_GE(face, 1);
  EXPECT_EQ(Param<int32_t>(scene.analytics.Last("level_start"), "level"), 0);
  EXPECT_GE(scene.analytics.flushes, 1);
}

TEST_F(LevelFlow, TheFirstLevelOpensNoScreenOverItsBoard) {
  // A first start goes straight to the board (its tip teaches); how to play waits on the pause screen.
  Resources::RegisterTemplate("DemoUI/DemoUI", [] {
    GameObject* root = GameObject::Create("DemoUI");
    root->AddComponent<MonoFrame>();
    return root;
  });
  PlayScene scene(dir.Path(), {.startGame = false, .levels = {Nine}});
  StackUI* stack = GameObject::Create("StackUI")->AddComponent<StackUI>();
  scene.game->SetEnabled(true);
  scene.harness->Step(2);
  EXPECT_EQ(stack->FrameCount(), 0);
  scene.game->ReloadGame();
  EXPECT_EQ(stack->FrameCount(), 0);
}

TEST_F(LevelFlow, WinningAdvancesTheLevelAndReportsTheNextOne) {
  Settings::SetCurrentLevel(4);
  Settings::SetLevelMax(2);
  PlayScene scene(dir.Path(), {.levels = {Nine}});  // level 4 is generated
  EXPECT_GE(scene.Board().boardDatas.size(), size_t{3});
  scene.manager->Win();
  EXPECT_EQ(Settings::CurrentLevel(), 5);
  EXPECT_EQ(Settings::LevelMax(), 5);
  EXPECT_FALSE(Settings::CurrentBoard().has_value());
  EXPECT_FALSE(Settings::CacheBoard().has_value());
  const auto* finish = scene.analytics.Last("level_finish");
  EXPECT_EQ(Param<int32_t>(finish, "level"), 5);
  EXPECT_EQ(Param<std::string>(finish, "result"), "win");
  EXPECT_EQ(Param<std::string>(scene.analytics.Last("Win"), "Level"), "5");
  EXPECT_EQ(Settings::Review()->Item(4), scene.Board().GetReview());
}

// The stars a win adds over the level's best are a difference with a stored value: a damaged
// best far below zero must not overflow it (the debug build would stop there).
TEST_F(LevelFlow, AWinOverAHugeNegativeStoredBestAddsStarsWithoutOverflow) {
  ReviewData review;
  review.SetItem(0, INT32_MIN);
  Settings::SetReview(review);
  PlayScene scene(dir.Path(), {.levels = {Nine, Nine}});
  scene.manager->Win();
  EXPECT_EQ(Settings::CurrentLevel(), 1);
  EXPECT_GT(Settings::WinReward(), 0);
  EXPECT_LE(Settings::WinReward(), Settings::MaxCount);
  EXPECT_EQ(Settings::Review()->Item(0), scene.Board().GetReview());
}

TEST_F(LevelFlow, SkippingPaysBoostersOnlyWhenItFirstReachesEveryFifthLevel) {
  PlayScene scene(dir.Path(), {.levels = {Nine, Nine, Nine, Nine, Nine, Nine}});
  Settings::SetCurrentLevel(3);
  Settings::SetLevelMax(3);
  //  skip from   stocks after (hint, revert, shuffle)
  scene.game->Skip();  // 3 -> 4: level 5 as shown, first time
  EXPECT_EQ(Settings::CurrentLevel(), 4);
  EXPECT_EQ(Settings::Hint(), 4);
  EXPECT_EQ(Settings::Revert(), 4);
  EXPECT_EQ(Settings::Shuffle(), 4);
  const auto* finish = scene.analytics.Last("level_finish");
  EXPECT_EQ(Param<int32_t>(finish, "level"), 3);
  EXPECT_EQ(Param<std::string>(finish, "result"), "skip");
  EXPECT_EQ(Param<std::string>(scene.analytics.Last("video_ads_started"), "placement"), "skip");

  scene.game->Skip();  // 4 -> 5: nothing
  EXPECT_EQ(Settings::Hint(), 4);
  Settings::SetCurrentLevel(3);
  scene.game->Skip();  // 3 -> 4 again: LevelMax is not exceeded
  EXPECT_EQ(Settings::Hint(), 4);
  EXPECT_EQ(Settings::LevelMax(), 5);
}

TEST_F(LevelFlow, LosingAGeneratedLevelKeepsItsShapeForANewDeal) {
  Settings::SetCurrentLevel(3);
  std::vector<int> shape;
  {
    PlayScene scene(dir.Path(), {.levels = {Nine}});
    shape = Shape(scene.Board());
    scene.Tap(scene.Views(-1, true).front());  // a move, so the lost deal has a history stored
    scene.Settle();
    scene.manager->Lose();
    const std::optional<GameData> next = Settings::CurrentBoard();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(Shape(*next), shape);
    EXPECT_EQ(Param<std::string>(scene.analytics.Last("level_finish"), "result"), "lose");
    EXPECT_EQ(scene.analytics.Names().back(), "level_finish");
  }
  PlayerPrefs::Use(dir.Path());
  // The next start of the app plays that shape, dealt anew.
  PlayScene again(dir.Path(), {.levels = {Nine}});
  EXPECT_EQ(Shape(again.Board()), shape);
  EXPECT_FALSE(again.Sub()->CanRevert()) << "no way back into the lost deal";
  const std::vector<int> faces = Faces(again.Board());
  for (size_t i = 0; i < shape.size(); ++i) {
    EXPECT_TRUE(shape[i] == 0 || faces[i] >= 1) << "cell " << i;
  }
}

int commits = 0;
void CountCommit() { ++commits; }

TEST_F(LevelFlow, EachOutcomeReachesTheStoreInOneCommit) {
  //  level (3: generated, its next load waits a frame)   outcome
  const struct {
    int level;
    const char* outcome;
  } rows[] = {{0, "win"}, {3, "win"}, {0, "lose"}, {3, "lose"}, {3, "skip"}};
  for (const auto& row : rows) {
    Settings::SetCurrentLevel(row.level);
    Settings::SetLevelMax(row.level);
    PlayScene scene(dir.Path(), {.levels = {Nine}});
    scene.Tap(scene.Views(-1, true).front());
    scene.Settle();
    const std::string outcome = row.outcome;
    commits = 0;
    PrefsStore::ObserveCommits(&CountCommit);
    if (outcome == "win") scene.game->Win();
    if (outcome == "lose") scene.game->Lose();
    if (outcome == "skip") scene.game->Skip();
    PrefsStore::ObserveCommits(nullptr);
    EXPECT_EQ(commits, 1) << outcome << " on level " << row.level;
    PlayerPrefs::Use(dir.Path());
  }
}

TEST_F(LevelFlow, LosingAnAuthoredLevelDeletesTheSavedBoards) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  scene.Sub()->SaveToDisk();
  scene.manager->Lose();
  EXPECT_FALSE(Settings::CurrentBoard().has_value());
  EXPECT_FALSE(Settings::CacheBoard().has_value());
  EXPECT_EQ(Param<std::string>(scene.analytics.Last("Lose"), "Level"), "0");
}

TEST_F(LevelFlow, ReplayAfterAWinPlaysTheSameLevelWithAFreshDeal) {
  Settings::SetCurrentLevel(7);
  PlayScene scene(dir.Path(), {.levels = {Nine, Nine, Nine, Nine, Nine, Nine, Nine, Twelve, Nine}});
  EXPECT_EQ(scene.Board().SquareCount(), 12);
  scene.manager->Win();
  EXPECT_EQ(Settings::CurrentLevel(), 8);
  scene.game->ReplayGame();
  scene.harness->Step();
  EXPECT_EQ(Settings::CurrentLevel(), 7);
  EXPECT_EQ(GameManager::gameState, GameState::Playing);
  EXPECT_EQ(scene.Board().SquareCount(), 12);
  EXPECT_TRUE(scene.Board().squares.empty());
  EXPECT_EQ(scene.Sub()->gameDatas.size(), size_t{1});
}

TEST_F(LevelFlow, MovingOnWithoutAConnectionSendsNoBannerEvents) {
  PlayScene scene(dir.Path(), {.levels = {Nine, Nine}});
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  scene.manager->Win();
  scene.game->NextLevel();
  EXPECT_EQ(scene.analytics.Last("video_ads_started"), nullptr);
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  scene.game->NextLevel();
  const auto* watched = scene.analytics.Last("video_ads_watch");
  EXPECT_EQ(Param<std::string>(watched, "placement"), "next_level");
  EXPECT_EQ(Param<std::string>(watched, "result"), "watched");
  EXPECT_EQ(Param<int32_t>(watched, "connection"), 1);
}

TEST_F(LevelFlow, ABoardStoredWithAFullTrayOrNoTilesLeftIsDecidedOnResume) {
  //  tray faces stored     tiles left on the board   state once settled
  const struct {
    std::vector<int> tray;
    bool boardEmpty;
    GameState state;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, false, GameState::Lose},
      {{1, 1, 1}, true, GameState::Win},
      {{1, 2}, false, GameState::Playing},
  };
  for (const auto& c : cases) {
    TempDir caseDir;
    PlayerPrefs::Use(caseDir.Path());
    std::vector<BoardData> layers;
    IArray grid(3, 1);
    if (!c.boardEmpty)
      for (Square& cell : grid.data) cell.Set(cell.index, 9, Square::Type::Ruby);
    layers.emplace_back(std::move(grid));
    std::vector<SquareRef> tray;
    for (int face : c.tray) tray.push_back(std::make_shared<Square>(0, face, Square::Type::Ruby));
    Settings::SetCurrentBoard(GameData(std::move(layers), std::move(tray), 80));

    PlayScene scene(caseDir.Path(), {.levels = {Nine}});
    scene.Settle();
    EXPECT_EQ(GameManager::gameState, c.state) << c.tray.size() << " in the tray";
  }
}

}  // namespace

namespace {

TEST_F(LevelFlow, ALoadStartedWhileAnotherWaitsReplacesIt) {
  Settings::SetCurrentLevel(3);
  PlayScene scene(dir.Path(), {.levels = {Nine}});  // level 3 is generated: its load waits a frame
  scene.game->ReloadGame();
  scene.game->ReloadGame();
  scene.harness->Step(2);
  ASSERT_EQ(scene.Sub()->gameDatas.size(), size_t{1});
  EXPECT_EQ(Faces(scene.Sub()->gameDatas.front()), Faces(scene.Board()));
  EXPECT_EQ(static_cast<int>(scene.Views().size()), scene.Board().SquareCount());
}

TEST_F(LevelFlow, ReplayOnTheFirstLevelStaysOnIt) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  scene.game->ReplayGame();
  scene.harness->Step();
  EXPECT_EQ(Settings::CurrentLevel(), 0);
  EXPECT_EQ(scene.harness->log().Count(LogLevel::Warning), size_t{1});
  EXPECT_EQ(scene.Board().SquareCount(), 9);
}

// The bounds a stored board is held to leave room for every board the game deals: each authored
// level and the generator's boards, dealt and with a full tray, read back as they were stored.
// The clock never ends a level, and it stops a frame's time below zero: a board played past
// its clock is still the player's board after a restart, with its history.
TEST_F(LevelFlow, ABoardWhoseClockRanOutInPlayResumesAsItWas) {
  std::string stored;
  size_t history = 0;
  {
    PlayScene scene(dir.Path(), {.levels = {Nine}});
    scene.Tap(scene.Views(-1, true).front());
    scene.harness->StepSeconds(GameData::TimeMax + 1.0);
    ASSERT_LT(scene.Board().Time(), 0.0f) << "the frame that ran it out took it below zero";
    ASSERT_EQ(GameManager::gameState, GameState::Playing);
    scene.Tap(scene.Views(-1, true).front());  // a move stores the board
    scene.Settle();
    stored = ToJson(scene.Board());
    history = scene.Sub()->gameDatas.size();
  }
  ScopedLogCapture log;
  PlayScene again(dir.Path(), {.levels = {Nine}});
  EXPECT_EQ(ToJson(again.Board()), stored) << "the same board, its clock as it ran out";
  EXPECT_EQ(again.Sub()->gameDatas.size(), history) << "with its undo history";
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(LevelFlow, EveryBoardTheGameDealsFitsWhatAStoredBoardMayHold) {
  const GameResource authored = GameResourceLoader::Load(TESSERA_SOURCE_DIR "/assets/GameResource.json");
  ASSERT_GT(authored.GameDataCount(), 0);
  std::vector<GameData> boards;
  for (const GameData& level : authored.gameDatas) boards.push_back(level.Clone());
  Random::InitState(11);
  for (int i = 0; i < 200; ++i) boards.push_back(GameResource::GetData());
  ScopedLogCapture log;
  for (GameData& board : boards) {
    board.AddValues(40, 60);
    board.CountLimit = SubGame::ReviveCountLimit;
    for (int i = 0; i < board.CountLimit; ++i)
      board.squares.push_back(std::make_shared<Square>(0, 59, Square::Type::Ruby));
    Settings::SetCurrentBoard(board);
    const std::optional<GameData> stored = Settings::CurrentBoard();
    ASSERT_TRUE(stored.has_value()) << ToJson(board).substr(0, 200);
    EXPECT_EQ(ToJson(*stored), ToJson(board));
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(LevelFlow, AStoredBoardOutOfRangeIsNoneWithOneWarningAndTheLevelStartsAfresh) {
  const std::string layer = R"([{"board":{"coordinates":{"x":1,"y":3},"data":[{"index":0,"value":4,"type":1},)"
                            R"({"index":1,"value":4,"type":1},{"index":2,"value":4,"type":1}]}}])";
  //  tray limit   tray tiles   clock    read back
  const struct {
    int limit;
    int tray;
    const char* time;
    bool kept;
  } rows[] = {
      {7, 0, "100", true},  {9, 8, "12.5", true}, {7, 0, "0", true},     {7, 0, "-0.0066", true},
      {7, 0, "-1", true},   {0, 0, "50", false},  {6, 0, "50", false},   {8, 0, "50", false},
      {40, 0, "50", false}, {7, 8, "50", false},  {7, 0, "-1.5", false}, {7, 0, "100.5", false},
  };
  for (const auto& row : rows) {
    std::string tray;
    for (int i = 0; i < row.tray; ++i)
      tray += std::string(i ? "," : "") + R"({"index":0,"value":)" + std::to_string(i + 10) + R"(,"type":1})";
    const std::string text = "{\"CountLimit\":" + std::to_string(row.limit) + ",\"boardDatas\":" + layer +
                             ",\"squares\":[" + tray + "],\"time\":" + row.time + "}";
    IPlayerPrefs::SetString(Settings::CURRENT_BOARD, text);
    ScopedLogCapture log;
    EXPECT_EQ(Settings::CurrentBoard().has_value(), row.kept) << text;
    EXPECT_EQ(log.Count(LogLevel::Warning), row.kept ? 0u : 1u) << text;
  }

  // A level whose stored board is out of range starts from its own first board.
  IPlayerPrefs::SetString(Settings::CURRENT_BOARD,
                          "{\"CountLimit\":0,\"boardDatas\":" + layer + ",\"squares\":[],\"time\":50}");
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  EXPECT_EQ(scene.Board().CountLimit, 7);
  EXPECT_EQ(scene.Board().SquareCount(), 9);
  EXPECT_EQ(GameManager::gameState, GameState::Playing) << "not lost at once";
  EXPECT_EQ(Settings::CurrentBoard()->CountLimit, 7) << "the fresh board replaced it";
}

}  // namespace

namespace {

// A tower of 21 tiles, each on the one below: one order of taps only, so a deal cannot be won
// whenever seven faces show before any of them has its three.
std::string Tower() {
  std::string level = R"({"layers": [)";
  // Each pass adds a layer of one cell, and the first goes without the leading comma. 21 tiles
  // make seven sets of three.
  for (int i = 0; i < 21; ++i) level += i == 0 ? R"(["#"])" : R"(, ["#"])";
  return level + "]}";
}

TEST_F(LevelFlow, ADealThatCannotBeWonIsDealtAgainUnlessTheBuildTurnsThatOff) {
  // Every run builds its config from this copy, so the runs differ in onlyWinnableDeals alone.
  const BuildConfig saved = BuildConfig::Current();
  struct Loaded {
    std::vector<int> faces;
    DealVerdict verdict;
    size_t redeals;  // info lines of a level dealt again
  };
  // Loads the tower in a store of its own and reports the deal before any tap. The same seed
  // repeats the same first deal, which makes a run with the switch on comparable to one with it
  // off.
  const auto load = [&](bool onlyWinnable, uint64_t seed) {
    BuildConfig config = saved;
    config.onlyWinnableDeals = onlyWinnable;
    BuildConfig::Use(config);
    TempDir caseDir;
    PlayerPrefs::Use(caseDir.Path());
    Settings::SetCurrentLevel(4);
    // Five towers, so that index 4, the level set above, is an authored one.
    PlayScene scene(caseDir.Path(), {.levels = std::vector<std::string>(5, Tower()), .seed = seed});
    size_t redeals = 0;
    for (const std::string& line : scene.harness->log().Texts(LogLevel::Info))
      redeals += line.find("[DealSolver] Level 4 dealt") != std::string::npos ? 1 : 0;
    Loaded out{Faces(scene.Board()), DealSolver::Solve(scene.Board()).verdict, redeals};
    PlayerPrefs::Close();
    return out;
  };
  // A seed whose first deal is dead, found with the switch off.
  uint64_t seed = 0;
  // Seeds start at 1 because 0 stands for none found; the loop ends at the first dead deal.
  for (uint64_t s = 1; s <= 40 && seed == 0; ++s) {
    const Loaded plain = load(false, s);
    EXPECT_EQ(plain.redeals, 0u);
    if (plain.verdict == DealVerdict::Unwinnable) seed = s;
  }
  ASSERT_NE(seed, 0u) << "no dead deal of the tower in 40 seeds";
  const Loaded plain = load(false, seed);
  const Loaded refused = load(true, seed);
  BuildConfig::Use(saved);
  EXPECT_EQ(refused.verdict, DealVerdict::Winnable);
  // One line for the level, and faces unlike those of the plain run: the dead deal was replaced,
  // not kept.
  EXPECT_EQ(refused.redeals, 1u);
  EXPECT_NE(refused.faces, plain.faces);
  EXPECT_EQ(refused.faces.size(), plain.faces.size());
  for (int face : refused.faces) EXPECT_GE(face, 1);  // every tile of the tower still there, dealt
}

// Fifteen towers of eight tiles (eight equal 5x3 layers, so each tile covers only the one below
// it), within what the store keeps: 40 faces, mostly one set each, spread at random over towers
// taken from the top fill the tray with seven faces long before a set is complete. Of 38,400
// deals of it at level 40 none could be won.
GameData DeadTowers() {
  std::vector<BoardData> layers;
  for (int i = 0; i < 8; ++i) {
    BoardData layer;
    layer.board = IArray(5, 3);
    for (int32_t c = 0; c < 15; ++c) layer.board.data[static_cast<size_t>(c)] = Square(c, 1, Square::Type::Ruby);
    layers.push_back(std::move(layer));
  }
  return GameData(std::move(layers));
}

// Hands out the dead towers on the next draw of a generated level's shape, the generator's own
// shapes after it; the game's generator comes back when it goes.
struct DeadShapeOnce {
  DeadShapeOnce() {
    GameResource::SetGenerator([this] {
      if (!armed) return GameResource::GetData();
      armed = false;
      return DeadTowers();
    });
  }
  ~DeadShapeOnce() { GameResource::SetGenerator(nullptr); }
  bool armed = true;
};

size_t NewShapeLines(const ScopedLogCapture& log) {
  size_t lines = 0;
  for (const std::string& line : log.Texts(LogLevel::Warning))
    lines += line.find("a new shape is drawn") != std::string::npos ? 1 : 0;
  return lines;
}

TEST_F(LevelFlow, AShapeWithNoWinnableDealIsDrawnAnewAtLoadAndAfterALoss) {
  const BuildConfig saved = BuildConfig::Current();
  BuildConfig config = saved;
  config.onlyWinnableDeals = true;
  BuildConfig::Use(config);
  {
    // The fixture holds what it says: every deal the game makes of it is dead.
    Random::InitState(7);
    GameData tower = DeadTowers();
    EXPECT_EQ(DealSolver::DealValues(tower, 40, 60, true).verdict, DealVerdict::Unwinnable);
  }
  Settings::SetCurrentLevel(40);
  const DeadShapeOnce dead;
  PlayScene scene(dir.Path(), {});  // no authored levels: every level is generated

  //  where the level is dealt
  for (const char* where : {"first load", "re-deal after a loss"}) {
    SCOPED_TRACE(where);
    std::optional<GameData> dealt;
    if (std::string(where) == "first load") {
      dealt = scene.Board().Clone();
    } else {
      // The lost level's cached shape is the dead one.
      Settings::SetCacheBoard(DeadTowers());
      Settings::SetCacheLevel(40);
      scene.harness->log().Clear();
      scene.manager->Lose();
      dealt = Settings::CurrentBoard();
    }
    ASSERT_TRUE(dealt.has_value());
    EXPECT_LE(dealt->boardDatas.size(), size_t{4}) << "a generated shape, not the towers";
    EXPECT_NE(DealSolver::Solve(*dealt).verdict, DealVerdict::Unwinnable);
    const std::optional<GameData> cached = Settings::CacheBoard();
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(Shape(*cached), Shape(*dealt)) << "the new shape is cached for the next loss";
    for (int face : Faces(*cached)) EXPECT_LE(face, 1) << "cached before its deal";
    EXPECT_EQ(Settings::CacheLevel(), 40);
    EXPECT_EQ(NewShapeLines(scene.harness->log()), 1u);
  }
  BuildConfig::Use(saved);
}

}  // namespace

// The disk fills up during a tour: every move and every win is a transaction group, and the
// first one the file fails moves the run to memory whole. Play goes on from the levels won, with
// one line and one notice, and the file keeps what it held.
TEST(LevelFlowOnAFullDisk, ATourGoesOnInMemoryFromTheLevelsWonWithOneLineAndOneNotice) {
  TmpFs fs("1m");
  if (!fs.Mounted()) GTEST_SKIP() << "the full disk is a tmpfs, and " << fs.Why();
  int notices = 0;
  PlayerPrefs::SetTroubleListener([&] { ++notices; });
  {
    PlayScene scene(fs.Path(), {.levels = {Nine, Nine, Nine, Nine}});
    ASSERT_FALSE(PlayerPrefs::Store().InMemory());
    ASSERT_GT(fs.Fill(), 0u);
    ScopedLogCapture log;
    for (int won = 0; won < 3; ++won) {
      // Every tile by a real tap: nine tiles of three faces always clear (a tray of seven).
      for (int taps = 0; taps < 9 && !scene.Views(-1, true).empty(); ++taps) {
        scene.Tap(scene.Views(-1, true).front());
        scene.Settle();
      }
      ASSERT_EQ(GameManager::gameState, GameState::Win) << "level " << won + 1;
      EXPECT_EQ(Settings::CurrentLevel(), won + 1) << "the level won stays won";
      scene.manager->Next();  // the win screen's Next
      scene.harness->StepSeconds(0.6);
      ASSERT_EQ(GameManager::gameState, GameState::Playing) << "level " << won + 2;
    }
    EXPECT_TRUE(PlayerPrefs::Store().InMemory());
    EXPECT_EQ(Settings::CurrentLevel(), 3) << "the fourth level is in play";
    EXPECT_EQ(Settings::LevelMax(), 3);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << "one line, not one per move";
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("PlayerPrefs"), std::string::npos);
    EXPECT_EQ(notices, 1) << "the player is told once";
  }
  PlayerPrefs::SetTroubleListener({});
  std::filesystem::remove(fs.Path() / "filler");
  PlayerPrefs::Use(fs.Path());
  EXPECT_FALSE(PlayerPrefs::Store().InMemory());
  EXPECT_LT(Settings::CurrentLevel(), 3) << "the file keeps only what it took before the disk filled";
  EXPECT_TRUE(PlayerPrefs::Store().IntegrityCheck());
  PlayerPrefs::Close();
}
