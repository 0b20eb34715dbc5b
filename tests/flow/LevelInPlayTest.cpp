// The level in play driven like a player: taps through the touch pipeline on the real scene, the
// tray's take, slide and settle, the undo history and the boosters, the clock and the saved board.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board_view/SkinResource.h"
#include "persistence/Settings.h"
#include "persistence/StoredJson.h"
#include "platform/engine/Resources.h"
#include "screen_stack/StackUI.h"
#include "screens/PlayLink.h"
#include "support/PlayScene.h"
#include "support/TempDir.h"

using Zelto::Settings;

namespace {

// Authored boards used below: one layer each, rows of "#" tiles.
const std::string Twelve = R"({"layers": [["####", "####", "####"]]})";
const std::string Nine = R"({"layers": [["###", "###", "###"]]})";
const std::string Three = R"({"layers": [["###"]]})";

// Counts the publications of one key.
struct Counter {
  explicit Counter(EventKey key_) : key(key_) {
    EventDispatcher::Instance().AddListener(key, EventCallback::Of<&Counter::Heard>(this));
  }
  ~Counter() { EventDispatcher::Instance().RemoveListener(key, EventCallback::Of<&Counter::Heard>(this)); }
  void Heard() { ++count; }
  EventKey key;
  int count = 0;
};

// Gives the board's tiles these faces, in board order, and starts the history again from them.
void SetFaces(PlayScene& scene, const std::vector<int>& faces) {
  std::vector<Square*> tiles = scene.Board().ActiveSquares();
  ASSERT_EQ(tiles.size(), faces.size());
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->value = faces[i];
  for (const auto& v : scene.Sub()->SquareViews) v->UpdateRenderer();
  scene.Sub()->ResetSave();
  scene.Sub()->Save();
}

// The first shown, uncovered view with that face.
SquareView* Tile(PlayScene& scene, int face) {
  const std::vector<SquareView*> views = scene.Views(face, true);
  return views.empty() ? nullptr : views.front();
}

std::vector<int> TrayFaces(const GameData& board) {
  std::vector<int> out;
  for (const SquareRef& s : board.squares) out.push_back(s->value);
  return out;
}

std::vector<int> BoardFaces(GameData& board) {
  std::vector<int> out;
  for (const BoardData& layer : board.boardDatas)
    for (const Square& cell : layer.board.data) out.push_back(cell.value);
  return out;
}

struct LevelInPlay : ::testing::Test {
  TempDir dir;
};

TEST_F(LevelInPlay, ATappedTileGoesToTheTrayAndRevertPutsItBack) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  GameData& start = scene.Sub()->gameDatas.front();
  const std::vector<int> startFaces = BoardFaces(start);
  const float startTime = start.Time();
  EXPECT_FALSE(scene.Sub()->CanRevert());

  Counter added(EventKey::ADD_STACK);
  SquareView* view = scene.Views().front();
  const int face = view->square->value;
  scene.Tap(view);
  EXPECT_EQ(added.count, 1);
  EXPECT_FALSE(view->gameObject->activeSelf());
  EXPECT_EQ(TrayFaces(scene.Board()), std::vector<int>{face});
  EXPECT_EQ(scene.Sub()->gameDatas.size(), size_t{2});
  scene.Settle();
  ASSERT_EQ(scene.field.smoothViews->Items().size(), size_t{1});
  EXPECT_TRUE(Vector3::Approximately(scene.field.smoothViews->Items()[0]->transform->LocalPosition(), {0, 0, 0}));

  Counter reverted(EventKey::ON_REVERT);
  EXPECT_TRUE(scene.Sub()->Revert());
  EXPECT_EQ(reverted.count, 1);
  EXPECT_EQ(BoardFaces(scene.Board()), startFaces);
  EXPECT_TRUE(scene.Board().squares.empty());
  EXPECT_TRUE(scene.field.smoothViews->Items().empty());
  EXPECT_EQ(scene.Board().Time(), startTime);
  EXPECT_EQ(scene.Views().size(), size_t{9});
  EXPECT_FALSE(scene.Sub()->CanRevert());
  // A revert stores the board in progress and reports itself.
  ASSERT_TRUE(Settings::CurrentBoard().has_value());
  EXPECT_EQ(Settings::CurrentBoard()->SquareCount(), 9);
  EXPECT_EQ(Param<std::string>(scene.analytics.Last("Revert"), "Level"), "0");
}

TEST_F(LevelInPlay, TwoTapsTwoRevertsThenNothingLeftToRevert) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  SetFaces(scene, {1, 1, 1, 2, 2, 2, 3, 3, 3});
  const std::vector<int> startFaces = BoardFaces(scene.Board());
  scene.Tap(Tile(scene, 1));
  scene.Tap(Tile(scene, 2));
  scene.Settle();
  EXPECT_EQ(TrayFaces(scene.Board()), (std::vector<int>{1, 2}));

  Counter reverted(EventKey::ON_REVERT);
  EXPECT_TRUE(scene.Sub()->Revert());
  EXPECT_EQ(TrayFaces(scene.Board()), std::vector<int>{1});
  EXPECT_TRUE(scene.Sub()->Revert());
  EXPECT_EQ(BoardFaces(scene.Board()), startFaces);
  EXPECT_FALSE(scene.Sub()->Revert());
  EXPECT_EQ(reverted.count, 2);
}

TEST_F(LevelInPlay, SetsLeaveOnlyAfterEverythingRestsAndTheTrayIsJudgedAfterThem) {
  //  board faces (board order)                  taps in order                 state after     tray after
  const struct {
    std::vector<int> faces;
    std::vector<int> taps;
    GameState state;
    std::vector<int> tray;
  } cases[] = {
      {{1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {1, 1, 2, 3, 4, 5, 1},
       GameState::Playing,
       {2, 3, 4, 5}},  // 7th completes a set
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7}, GameState::Lose, {1, 2, 3, 4, 5, 6, 7}},
      {{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, {4, 4, 1, 1, 1}, GameState::Playing, {4, 4}},
  };
  for (const auto& c : cases) {
    TempDir caseDir;
    PlayScene scene(caseDir.Path(), {.levels = {Twelve}});
    SetFaces(scene, c.faces);
    for (int face : c.taps) {
      SquareView* tile = Tile(scene, face);
      ASSERT_NE(tile, nullptr);
      scene.Tap(tile);
    }
    // The level is never decided at the tap.
    EXPECT_EQ(GameManager::gameState, GameState::Playing);
    scene.Settle();
    EXPECT_EQ(GameManager::gameState, c.state);
    EXPECT_EQ(TrayFaces(scene.Board()), c.tray);
    EXPECT_EQ(scene.field.smoothViews->Items().size(), c.tray.size());
  }
}

TEST_F(LevelInPlay, TheLastSetWinsAndCreditsTheClock) {
  PlayScene scene(dir.Path(), {.levels = {Three}});
  scene.Board().SpendTime(10);
  for (int i = 0; i < 3; ++i) scene.Tap(scene.Views().front());
  const float before = scene.Board().Time();
  scene.Settle();
  EXPECT_EQ(GameManager::gameState, GameState::Win);
  EXPECT_TRUE(scene.Board().squares.empty());
  // +5 s for the set, less the half second the last flight took: from that settle the clock stands still.
  EXPECT_NEAR(scene.Board().Time(), before + 5 - 0.5f, 0.02f);
  // The win advanced the level and reported it.
  EXPECT_EQ(Settings::CurrentLevel(), 1);
  EXPECT_EQ(Param<std::string>(scene.analytics.Last("level_finish"), "result"), "win");
}

TEST_F(LevelInPlay, ANewTileJoinsItsFaceAndTheTilesBehindSlideRight) {
  PlayScene scene(dir.Path(), {.levels = {Twelve}});
  SetFaces(scene, {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  for (int face : {1, 2, 3, 4}) scene.Tap(Tile(scene, face));
  scene.Settle();
  SmoothViews& tray = *scene.field.smoothViews;
  auto itemOf = [&](int face) -> SmoothItem* {
    for (const auto& h : tray.Items())
      if (h->Data()->value == face) return h.Get();
    return nullptr;
  };
  SmoothItem* three = itemOf(3);
  scene.Tap(Tile(scene, 2));  // press, release: the slide starts in the release frame
  EXPECT_EQ(TrayFaces(scene.Board()), (std::vector<int>{1, 2, 2, 3, 4}));
  // One frame into the slide the tile behind moved 20 units a second towards its new slot.
  const float moved = three->transform->LocalPosition().x - 2 * tray.space;
  EXPECT_GT(moved, 0.0f);
  EXPECT_LE(moved, 2 * 20.0f / 60 + 1e-4f);
  scene.Settle();
  for (int k = 0; k < 5; ++k) {
    const SquareRef& tile = scene.Board().squares[static_cast<size_t>(k)];
    const auto it =
        std::find_if(tray.Items().begin(), tray.Items().end(), [&](const auto& h) { return h->Data() == tile; });
    ASSERT_NE(it, tray.Items().end());
    EXPECT_TRUE(Vector3::Approximately((*it)->transform->LocalPosition(), {tray.space * static_cast<float>(k), 0, 0}))
        << "slot " << k;
    EXPECT_EQ((*it)->bg->sortingOrder(), 5000 + k);
  }
}

TEST_F(LevelInPlay, AfterARevivedLossTheTrayDecidesAgain) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  SetFaces(scene, {1, 2, 3, 4, 5, 6, 7, 7, 7});
  for (int face : {1, 2, 3, 4, 5, 6, 7}) scene.Tap(Tile(scene, face));
  scene.Settle();
  ASSERT_EQ(GameManager::gameState, GameState::Lose);

  // The revive: more room and a hint while the level stands lost. The hint takes the last two
  // tiles and their set leaves, but a settle outside Playing decides nothing.
  scene.Board().CountLimit = 9;
  EXPECT_TRUE(scene.Sub()->Hint());
  scene.Settle();
  EXPECT_EQ(scene.Board().SquareCount(), 0);
  EXPECT_EQ(GameManager::gameState, GameState::Lose);
  scene.Board().CountLimit = 7;
  GameManager::SetState(GameState::Playing);
  scene.Sub()->Recheck();
  scene.Settle();
  EXPECT_EQ(GameManager::gameState, GameState::Win);
}

TEST_F(LevelInPlay, ShuffleThenRevertRestoresTheFaces) {
  PlayScene scene(dir.Path(), {.headless = true, .levels = {Twelve}});
  const std::vector<int> before = BoardFaces(scene.Board());
  Counter shuffled(EventKey::ON_SHUFFLE);
  scene.Sub()->Shuffle();
  EXPECT_EQ(shuffled.count, 1);
  std::vector<int> after = BoardFaces(scene.Board());
  EXPECT_NE(after, before);
  std::vector<int> a = after, b = before;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  // Every view shows its tile's new face.
  for (SquareView* v : scene.Views()) {
    ASSERT_NE(v->avatar->sprite(), nullptr);
    EXPECT_EQ(v->avatar->sprite(), SkinResource::Instance()->GetSprite(v->square->value));
  }
  EXPECT_TRUE(scene.Sub()->Revert());
  EXPECT_EQ(BoardFaces(scene.Board()), before);
}

TEST_F(LevelInPlay, TheHintTakesAWholeSetFromAnEmptyTray) {
  PlayScene scene(dir.Path(), {.levels = {Twelve}});
  Counter hinted(EventKey::ON_HINT);
  EXPECT_TRUE(scene.Sub()->CanHint());
  EXPECT_TRUE(scene.Sub()->Hint());
  EXPECT_EQ(hinted.count, 1);
  // The set left the tray's count with its third tile; its pictures wait in the tray.
  EXPECT_TRUE(scene.Board().squares.empty());
  std::vector<int> shown;
  for (const auto& item : scene.field.smoothViews->Items()) shown.push_back(item->Data()->value);
  ASSERT_EQ(shown.size(), size_t{3});
  EXPECT_TRUE(shown[0] == shown[1] && shown[1] == shown[2]);
  EXPECT_EQ(scene.Sub()->gameDatas.size(), size_t{4});  // one snapshot per tile taken
  scene.Settle();
  EXPECT_TRUE(scene.Board().squares.empty());
  EXPECT_EQ(scene.Board().SquareCount(), 9);
  EXPECT_EQ(Param<std::string>(scene.analytics.Last("Hint"), "Level"), "0");
}

TEST_F(LevelInPlay, AWinIsRatedAndReportedAsTheClockStoodAtTheSettleThatClearedTheBoard) {
  PlayScene scene(dir.Path(), {.levels = {Three}});
  Counter cleared(EventKey::SQUARE_RUBY_REMOVED);
  for (int i = 0; i < 3; ++i) scene.Tap(scene.Views().front());
  for (int frame = 0; frame < 120 && cleared.count == 0; ++frame) scene.harness->Step();
  ASSERT_EQ(cleared.count, 1);
  ASSERT_EQ(GameManager::gameState, GameState::Playing) << "the last set is seen leaving first";
  // Three stars at this reading; half a second more of clock would make it two.
  scene.Board().RestoreTime(66.9f);
  const float played = scene.Sub()->timeCount;
  for (int frame = 0; frame < 120 && GameManager::IsState(GameState::Playing); ++frame) scene.harness->Step();
  ASSERT_EQ(GameManager::gameState, GameState::Win);
  EXPECT_EQ(scene.Board().Time(), 66.9f) << "the clock stands still from the settle to the win";
  EXPECT_EQ(scene.Sub()->timeCount, played);
  EXPECT_EQ(Settings::Review()->Item(0), 3);
  EXPECT_EQ(Param<float>(scene.analytics.Last("level_finish"), "time"), played);
}

TEST_F(LevelInPlay, RapidTapsAreAllTakenAndEndAsSlowTapsDo) {
  const std::vector<int> faces = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  // The 7th tap completes the 1s with six tiles in the tray, the 8th and 9th come while that set
  // is still seen in its slots.
  const std::vector<int> taps = {1, 1, 2, 2, 3, 3, 1, 2, 3};
  struct Ending {
    std::vector<int> board, tray;
    GameState state;
  };
  const auto play = [&](bool rapid) {
    TempDir caseDir;
    PlayScene scene(caseDir.Path(), {.headless = true, .levels = {Twelve}});
    SetFaces(scene, faces);
    Counter added(EventKey::ADD_STACK);
    for (size_t i = 0; i < taps.size(); ++i) {
      SquareView* tile = Tile(scene, taps[i]);
      EXPECT_NE(tile, nullptr);
      if (tile == nullptr) break;
      scene.Tap(tile);  // a press and a release, one frame each
      EXPECT_FALSE(tile->gameObject->activeSelf()) << "tap " << i + 1 << " taken";
      EXPECT_LE(scene.field.smoothViews->Items().size(), size_t{7}) << "the tray never shows more than its slots";
      if (rapid && i + 1 == 7) {
        EXPECT_EQ(scene.Board().squares.size(), size_t{4}) << "the completed set left the count";
        EXPECT_EQ(scene.field.smoothViews->Items().size(), size_t{7}) << "and is still seen in the tray";
      }
      if (!rapid) scene.Settle();
    }
    EXPECT_EQ(added.count, static_cast<int>(taps.size()));
    // A quick player's tray has not rested yet: the store holds every take all the same.
    const std::optional<GameData> stored = Settings::CurrentBoard();
    EXPECT_TRUE(stored.has_value() && stored->SquareCount() == scene.Board().SquareCount());
    scene.Settle();
    EXPECT_EQ(scene.field.smoothViews->Items().size(), scene.Board().squares.size());
    return Ending{BoardFaces(scene.Board()), TrayFaces(scene.Board()), GameManager::gameState};
  };
  const Ending slow = play(false);
  const Ending rapid = play(true);
  EXPECT_EQ(rapid.state, GameState::Playing) << "no false loss";
  EXPECT_EQ(rapid.board, slow.board);
  EXPECT_EQ(rapid.tray, slow.tray);
  EXPECT_EQ(rapid.state, slow.state);
  EXPECT_EQ(std::count(rapid.board.begin(), rapid.board.end(), 4), 3) << "only the 4s are left";
}

TEST_F(LevelInPlay, UndoAfterARevivePlaysOnWithTheSlotsTheSnapshotHad) {
  PlayScene scene(dir.Path(), {.levels = {Twelve}});
  SetFaces(scene, {1, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8});
  for (int face : {1, 2, 3, 4, 5, 6, 7}) scene.Tap(Tile(scene, face));
  scene.Settle();
  ASSERT_EQ(GameManager::gameState, GameState::Lose);

  // The revive's hint takes the two other 7s while nine slots are open: eight tiles, then six.
  PlayLink::Current().Revive();
  scene.harness->StepSeconds(2.0);
  ASSERT_EQ(GameManager::gameState, GameState::Playing);
  ASSERT_EQ(TrayFaces(scene.Board()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(scene.Board().CountLimit, 7);

  // Back to the snapshot of eight tiles taken with nine slots: it plays on with them.
  ASSERT_TRUE(scene.Sub()->Revert());
  scene.Settle();
  EXPECT_EQ(GameManager::gameState, GameState::Playing) << "no loss after the undo";
  EXPECT_EQ(scene.Board().squares.size(), size_t{8});
  EXPECT_EQ(scene.Board().CountLimit, 9);
  // The next take completes the 7s; with six tiles the tray is back to seven slots.
  scene.Tap(Tile(scene, 7));
  scene.Settle();
  EXPECT_EQ(GameManager::gameState, GameState::Playing);
  EXPECT_EQ(TrayFaces(scene.Board()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(scene.Board().CountLimit, 7);
  const std::vector<std::string> names = scene.analytics.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Lose"), 1) << "only the loss before the revive";
}

std::vector<Zelto::StockChange> stockChanges;
void HearStock(const Zelto::StockChange& change) { stockChanges.push_back(change); }
int commits = 0;
void CountCommit() { ++commits; }

TEST_F(LevelInPlay, ABoosterSpendsOneOnlyWhenItActsAndBothReachTheStoreInOneCommit) {
  using Zelto::Stock;
  //  booster  stock  a move first (Revert needs it)  used
  const struct {
    Stock stock;
    int count;
    bool moveFirst;
    bool used;
  } rows[] = {
      {Stock::Hint, 2, false, true},     {Stock::Hint, 0, false, false},   {Stock::Shuffle, 1, false, true},
      {Stock::Shuffle, 0, false, false}, {Stock::Revert, 1, false, false}, {Stock::Revert, 1, true, true},
      {Stock::Revert, 0, true, false},
  };
  for (const auto& row : rows) {
    TempDir fresh;
    PlayScene scene(fresh.Path(), {.levels = {Twelve}});
    const std::string what = std::to_string(static_cast<int>(row.stock)) + " stock " + std::to_string(row.count);
    if (row.moveFirst) {
      scene.Tap(scene.Views(-1, true).front());
      scene.Settle();
    }
    if (row.stock == Stock::Hint) Settings::SetHint(row.count);
    if (row.stock == Stock::Shuffle) Settings::SetShuffle(row.count);
    if (row.stock == Stock::Revert) Settings::SetRevert(row.count);
    Counter acted(row.stock == Stock::Hint      ? EventKey::ON_HINT
                  : row.stock == Stock::Shuffle ? EventKey::ON_SHUFFLE
                                                : EventKey::ON_REVERT);
    stockChanges.clear();
    commits = 0;
    Settings::ObserveStocks(&HearStock);
    PrefsStore::ObserveCommits(&CountCommit);
    const bool used = row.stock == Stock::Hint      ? scene.Sub()->UseHint()
                      : row.stock == Stock::Shuffle ? scene.Sub()->UseShuffle()
                                                    : scene.Sub()->UseRevert();
    PrefsStore::ObserveCommits(nullptr);
    Settings::ObserveStocks(nullptr);
    EXPECT_EQ(used, row.used) << what;
    EXPECT_EQ(acted.count, row.used ? 1 : 0) << what;
    EXPECT_EQ(Settings::Count(row.stock), row.used ? row.count - 1 : row.count) << what;
    if (row.used) {
      EXPECT_EQ(commits, 1) << what << ": the spend and the board it changed";
    }
    ASSERT_EQ(stockChanges.size(), row.used ? 1u : 0u) << what;
    if (row.used) {
      EXPECT_EQ(stockChanges[0].reason, Zelto::StockReason::Booster) << what;
      EXPECT_EQ(stockChanges[0].amount, -1) << what;
    }
  }
}

// A stacked screen for the clock test: the base screen on a template root.
void RegisterPauseScreen() {
  Resources::RegisterTemplate("PauseUI/PauseUI", [] {
    GameObject* root = GameObject::Create("PauseUI");
    root->AddComponent<MonoFrame>();
    return root;
  });
}

TEST_F(LevelInPlay, AnOpenScreenStopsTheClock) {
  RegisterPauseScreen();
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  StackUI* stack = GameObject::Create("StackUI")->AddComponent<StackUI>();
  scene.harness->StepSeconds(1);
  const float time = scene.Board().Time();
  const float played = scene.Sub()->timeCount;
  EXPECT_NEAR(time, 100 - 1.6f, 0.05f);  // the fly-in's 0.6 s and this second
  MonoFrame* pause = stack->Show("PauseUI");
  ASSERT_NE(pause, nullptr);
  scene.harness->StepSeconds(2);
  EXPECT_EQ(scene.Board().Time(), time);
  EXPECT_EQ(scene.Sub()->timeCount, played);
  pause->Dismiss();
  scene.harness->StepSeconds(1);
  EXPECT_NEAR(scene.Board().Time(), time - 1, 0.05f);
}

TEST_F(LevelInPlay, StarOffsetCountsOnlyStarsBeyondTheBest) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  //  clock left   stars   StarOffset after
  const struct {
    float time;
    int stars;
    int offset;
  } wins[] = {{60, 2, 2}, {100, 3, 1}, {30, 1, 1}};
  for (const auto& w : wins) {
    scene.Board().RestoreTime(w.time);
    EXPECT_EQ(scene.Board().GetReview(), w.stars);
    scene.Sub()->Win();
    EXPECT_EQ(scene.Sub()->StarOffset(), w.offset) << "a win with " << w.stars;
  }
  EXPECT_EQ(Settings::Review()->Item(0), 3);
}

TEST_F(LevelInPlay, FocusChangesSaveTheBoardOnlyWhilePlaying) {
  PlayScene scene(dir.Path(), {.levels = {Nine}});
  ASSERT_TRUE(Settings::CurrentBoard().has_value()) << "the level's first board is kept at once";
  scene.Tap(scene.Views().front());  // taken, and kept with the take
  ASSERT_EQ(Settings::CurrentBoard()->squares.size(), size_t{1});
  const float atTake = Settings::CurrentBoard()->Time();
  GameManager::SetState(GameState::Lose);
  scene.harness->StepSeconds(0.5);  // the clock runs on: no screen covers the board here
  scene.harness->engine().SetFocus(false);
  EXPECT_EQ(Settings::CurrentBoard()->Time(), atTake);
  GameManager::SetState(GameState::Playing);
  scene.harness->engine().SetFocus(true);
  ASSERT_TRUE(Settings::CurrentBoard().has_value());
  EXPECT_EQ(Settings::CurrentBoard()->Time(), scene.Board().Time());
  EXPECT_EQ(Settings::CurrentBoard()->squares.size(), size_t{1});
}

std::vector<std::string> HistoryTexts(const SubGame& play) {
  std::vector<std::string> out;
  for (const GameData& snapshot : play.gameDatas) out.push_back(ToJson(snapshot));
  return out;
}

// The stored board as the game would show it: its tiles and tray; the clock apart.
std::pair<std::vector<int>, std::vector<int>> Tiles(GameData board) { return {BoardFaces(board), TrayFaces(board)}; }

TEST_F(LevelInPlay, EverySettledMoveIsStoredAndAQuitKeepsTheBoardTheClockAndTheHistory) {
  std::string quitBoard;
  std::vector<std::string> quitHistory;
  {
    PlayScene scene(dir.Path(), {.levels = {Twelve}});
    SetFaces(scene, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
    scene.Sub()->SaveToDisk();
    //  move                                   stored tray after it
    const struct {
      const char* move;
      int face;  // the face tapped; 0: a shuffle
      size_t tray;
    } moves[] = {{"take", 1, 1}, {"take", 2, 2}, {"triple", 1, 1}, {"shuffle", 0, 1}, {"revert", -1, 1}};
    for (const auto& m : moves) {
      if (m.face > 0) {
        scene.Tap(Tile(scene, m.face));
        if (std::string(m.move) == "triple") {
          scene.Settle();
          scene.Tap(Tile(scene, m.face));
        }
      } else if (m.face == 0) {
        scene.Sub()->Shuffle();
      } else {
        ASSERT_TRUE(scene.Sub()->Revert());
      }
      scene.Settle();
      const std::optional<GameData> stored = Settings::CurrentBoard();
      ASSERT_TRUE(stored.has_value()) << m.move;
      EXPECT_EQ(Tiles(stored->Clone()), Tiles(scene.Board().Clone())) << m.move;
      EXPECT_EQ(stored->squares.size(), m.tray) << m.move;
      EXPECT_EQ(Settings::BoardHistory().value_or(std::vector<GameData>{}).size(), scene.Sub()->gameDatas.size())
          << m.move;
    }
    // The clock ran on since the last move; quitting stores it as it stands.
    scene.harness->StepSeconds(2.0);
    scene.harness->engine().RequestQuit();
    quitBoard = ToJson(scene.Board());
    quitHistory = HistoryTexts(*scene.Sub());
    EXPECT_EQ(ToJson(*Settings::CurrentBoard()), quitBoard);
  }

  PlayScene again(dir.Path(), {.levels = {Twelve}});
  EXPECT_EQ(HistoryTexts(*again.Sub()), quitHistory) << "the undo history comes back whole";
  GameData stored;
  ASSERT_TRUE(FromJson(quitBoard, stored));
  EXPECT_EQ(Tiles(again.Board().Clone()), Tiles(stored.Clone()));
  EXPECT_NEAR(again.Board().Time(), stored.Time(), 0.7f);  // less the fly-in of the new start
  // Every move of the last run can be taken back, down to the level's first board.
  int reverts = 0;
  while (again.Sub()->Revert()) ++reverts;
  EXPECT_EQ(reverts, static_cast<int>(quitHistory.size()) - 1);
  EXPECT_EQ(TrayFaces(again.Board()), std::vector<int>{});
  EXPECT_EQ(BoardFaces(again.Board()), (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
}

}  // namespace
