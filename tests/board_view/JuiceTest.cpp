// How the board answers each move, on the headless engine with the real templates: a set's burst
// and its word to the clock, the last set seen leaving before the win, faces that travel on a
// shuffle, a reverted tile flying home, a covered tile's refusal, the tray's warnings, depth
// shading and shadows; and every effect done leaves nothing running. Pictures to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "board_view/TripleBurst.h"
#include "persistence/Settings.h"
#include "platform/engine/Tween.h"
#include "support/PlayScene.h"
#include "support/TempDir.h"

namespace {

std::string OutputPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(TESSERA_TEST_OUTPUT) / "board_view";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}

void Picture(PlayScene& scene, const std::string& name) {
  Engine::visualDirty = true;
  scene.harness->Step();
  EXPECT_TRUE(scene.harness->backend()->SavePng(OutputPath(name)));
}

// One row: faces left to right, each a tile on the board.
constexpr const char* OneRowBoard = R"({"layers":[["######"]]})";

// Listens to SQUARE_RUBY_REMOVED.
struct ClearLog {
  std::vector<SetCleared> sets;
  void On(const Payload& data) {
    if (const auto* c = std::any_cast<SetCleared>(&data)) sets.push_back(*c);
  }
  ClearLog() {
    EventDispatcher::Instance().AddListener(EventKey::SQUARE_RUBY_REMOVED, EventCallback::Of<&ClearLog::On>(this));
  }
  ~ClearLog() {
    EventDispatcher::Instance().RemoveListener(EventKey::SQUARE_RUBY_REMOVED, EventCallback::Of<&ClearLog::On>(this));
  }
};

// The uncovered tiles grouped by face.
std::map<int, std::vector<SquareView*>> ByFace(PlayScene& scene) {
  std::map<int, std::vector<SquareView*>> faces;
  for (SquareView* v : scene.Views(-1, true)) faces[v->square->value].push_back(v);
  return faces;
}

TEST(JuiceTest, ASetBurstsWhereItLeavesAndTheLastOneIsSeenBeforeTheWin) {
  TempDir dir;
  PlayScene scene(dir.Path(), {.headless = true, .levels = {OneRowBoard}});
  ClearLog log;
  scene.Board().RestoreTime(60);
  // Two faces, three tiles each, left and right.
  const std::vector<SquareView*> row = scene.Views();
  ASSERT_EQ(row.size(), 6u);
  for (size_t i = 0; i < row.size(); ++i) {
    row[i]->square->value = i < 3 ? 4 : 9;
    row[i]->UpdateRenderer();
  }
  auto faces = ByFace(scene);
  ASSERT_EQ(faces.size(), 2u);
  const std::vector<SquareView*> first = faces.begin()->second;
  for (SquareView* v : first) scene.Tap(v);
  for (int f = 0; f < 120 && log.sets.empty(); ++f) scene.harness->Step();
  ASSERT_EQ(log.sets.size(), 1u);
  EXPECT_EQ(log.sets[0].count, 3);
  EXPECT_NEAR(log.sets[0].timeGiven, 5, 0.01f);
  scene.harness->Step(6);
  Picture(scene, "triple_burst");
  EXPECT_NE(scene.field.smoothViews->gameObject, nullptr);
  scene.harness->StepSeconds(0.6);
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 0) << "a finished burst leaves nothing animating";

  for (SquareView* v : std::prev(faces.end())->second) scene.Tap(v);
  // The board is empty once the last set has left, and the win waits for it to be seen.
  for (int f = 0; f < 120 && log.sets.size() < 2; ++f) scene.harness->Step();
  ASSERT_EQ(log.sets.size(), 2u);
  EXPECT_EQ(GameManager::gameState, GameState::Playing);
  scene.harness->StepSeconds(0.3);
  EXPECT_EQ(GameManager::gameState, GameState::Playing);
  scene.harness->StepSeconds(0.3);
  EXPECT_EQ(GameManager::gameState, GameState::Win);
}

TEST(JuiceTest, SetsInQuickSuccessionBringPraiseThatGoesAgain) {
  TempDir dir;
  PlayScene scene(dir.Path(), {.headless = true, .levels = {OneRowBoard}});
  TripleBurst* burst = Object::FindObjectOfType<TripleBurst>();
  ASSERT_NE(burst, nullptr);
  auto praise = [&] {
    for (Transform* child : burst->transform->Children())
      if (child->gameObject->name == "Praise") return child->gameObject;
    return static_cast<GameObject*>(nullptr);
  };
  SetCleared set;
  set.count = 3;
  EventDispatcher::Instance().Dispatch(EventKey::SQUARE_RUBY_REMOVED, set);
  scene.harness->Step();
  EXPECT_EQ(praise(), nullptr) << "one set alone is not a streak";
  scene.harness->StepSeconds(2);
  EventDispatcher::Instance().Dispatch(EventKey::SQUARE_RUBY_REMOVED, set);
  scene.harness->Step();
  EXPECT_EQ(burst->Streak(), 2);
  ASSERT_NE(praise(), nullptr);
  EXPECT_NE(praise()->GetComponent<SpriteRenderer>()->sprite(), nullptr);
  scene.harness->StepSeconds(1.2);
  EXPECT_EQ(praise(), nullptr) << "the praise leaves after its lifetime";
  scene.harness->StepSeconds(5);
  EventDispatcher::Instance().Dispatch(EventKey::SQUARE_RUBY_REMOVED, set);
  EXPECT_EQ(burst->Streak(), 1) << "a pause ends the streak";
}

TEST(JuiceTest, ShuffledFacesTravelAndARevertedTileFliesHome) {
  TempDir dir;
  PlayerPrefs::Use(dir.Path());
  Zelto::Settings::SetCurrentLevel(30);
  PlayScene scene(dir.Path(), {.headless = true, .seed = 11});
  scene.Sub()->Shuffle();
  int moving = 0;
  for (SquareView* v : scene.Views())
    if (v->avatar->transform->LocalPosition() != Vector3{}) ++moving;
  EXPECT_GT(moving, static_cast<int>(scene.Views().size()) / 2) << "the faces leave for their new tiles";
  scene.harness->StepSeconds(0.4);
  for (SquareView* v : scene.Views()) EXPECT_EQ(v->avatar->transform->LocalPosition(), Vector3{});

  SquareView* taken = scene.Views(-1, true).front();
  const Vector3 home = taken->transform->Position();
  scene.Tap(taken);
  scene.Settle();
  ASSERT_TRUE(scene.Sub()->Revert());
  bool seenAway = false;
  for (SquareView* v : scene.Views())
    if (Vector3::Distance(v->transform->Position(), home) > 2 && v->transform->Position().y < home.y) seenAway = true;
  EXPECT_TRUE(seenAway) << "the tile starts from its tray slot";
  scene.harness->StepSeconds(0.4);
  int atHome = 0;
  for (SquareView* v : scene.Views())
    if (Vector3::Distance(v->transform->Position(), home) < 0.01f) ++atHome;
  EXPECT_EQ(atHome, 1) << "and lands on its cell";
}

TEST(JuiceTest, ACoveredTileShakesAndTheTrayWarnsAtFiveAndSix) {
  TempDir dir;
  PlayerPrefs::Use(dir.Path());
  Zelto::Settings::SetCurrentLevel(40);
  PlayScene scene(dir.Path(), {.headless = true, .seed = 3});
  SquareView* covered = nullptr;
  for (SquareView* v : scene.Views())
    if (!v->Actived()) covered = v;
  ASSERT_NE(covered, nullptr);
  const Vector3 rest = covered->transform->Position();
  // What the touch pipeline does when the finger lifts over it (a covered tile is mostly hidden,
  // so the view is told directly).
  covered->OnClick();
  scene.harness->Step(3);
  EXPECT_NE(covered->transform->Position(), rest);
  scene.harness->StepSeconds(0.3);
  EXPECT_EQ(covered->transform->Position(), rest);
  EXPECT_TRUE(covered->gameObject->activeSelf());

  const Color calm = scene.field.smoothViews->slotColor;
  std::vector<int> taken;
  auto takeNew = [&] {
    for (SquareView* v : scene.Views(-1, true))
      if (std::find(taken.begin(), taken.end(), v->square->value) == taken.end()) {
        taken.push_back(v->square->value);
        scene.Tap(v);
        scene.Settle();
        return;
      }
  };
  for (int i = 0; i < 4; ++i) takeNew();
  EXPECT_EQ(scene.field.smoothViews->slots.front()->color(), calm);
  takeNew();
  EXPECT_EQ(scene.field.smoothViews->slots.front()->color(), scene.field.smoothViews->warnColor);
  takeNew();
  EXPECT_EQ(scene.field.smoothViews->slots.front()->color(), scene.field.smoothViews->dangerColor);
  Picture(scene, "tray_warning");
}

TEST(JuiceTest, DeeperCoveredTilesAreDarkerAndUpperTilesCastShadows) {
  TempDir dir;
  // The first generated level of four layers.
  std::unique_ptr<PlayScene> deep;
  for (uint64_t seed = 1; seed < 12 && deep == nullptr; ++seed) {
    PlayerPrefs::Use(dir.Path());
    Zelto::Settings::ResetData();
    Zelto::Settings::SetCurrentLevel(60);
    auto scene = std::make_unique<PlayScene>(dir.Path(), PlaySceneOptions{.headless = true, .seed = seed});
    if (scene->Board().boardDatas.size() == 4) deep = std::move(scene);
  }
  ASSERT_NE(deep, nullptr);
  PlayScene& scene = *deep;
  std::map<int, float> shade;  // layer -> red of a covered tile's tint
  for (SquareView* v : scene.Views()) {
    if (v->Actived()) {
      EXPECT_EQ(v->emptySquare->color(), Color::white);
      continue;
    }
    shade[v->Layer()] = v->emptySquare->color().r;
    if (v->Layer() > 0) {
      EXPECT_TRUE(v->shadow->gameObject->activeSelf());
      EXPECT_LT(v->shadow->sortingOrder(), v->emptySquare->sortingOrder());
      EXPECT_GT(v->shadow->sortingOrder(), (v->Layer() - 1) * 1000 + 100);
    } else {
      EXPECT_FALSE(v->shadow->gameObject->activeSelf()) << "nothing lies under the bottom layer";
    }
  }
  ASSERT_GE(shade.size(), 2u);
  EXPECT_LT(shade.begin()->second, std::prev(shade.end())->second) << "the deepest covered tiles are the darkest";
  Picture(scene, "deep_board");
}

}  // namespace
