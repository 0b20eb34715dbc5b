// The level list in the real pause screen: rows, labels, stars and highlight for a few highest
// levels reached, the scroll to the current level's row, a finger drag that brings new rows in, a
// tap on a level that leaves the one in play and loads the chosen one through the real level flow,
// and a picture of the pause screen with its list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScreenScene.h"
#include "board_view/CameraController.h"
#include "board_view/GameLoader.h"
#include "board_view/PlayerController.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/GameResourceLoader.h"
#include "flow/SubGame.h"
#include "flow/UIManager.h"
#include "model/GameResource.h"
#include "model/RandomLevel.h"
#include "persistence/Settings.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/TileTemplates.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/LevelTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/LevelItem.h"
#include "screens/LevelView.h"
#include "screens/LevelViewCell.h"
#include "support/Pixels.h"

namespace {

using namespace screens_test;
using Zelto::Settings;

// Sends pictures to the folder in TESSERA_PNG_DIR when that variable is set, otherwise to the
// build's test output. The folder is made if missing, and the .png ending is added here, so
// callers pass a bare name.
std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("TESSERA_PNG_DIR");
  const std::string folder = dir != nullptr ? dir : TESSERA_TEST_OUTPUT;
  fs::create_directories(folder);
  return folder + "/" + name + ".png";
}

// Fixture for the level list tests. The scene is built in the initialiser list, so the engine
// exists before the screen templates are registered, and both are ready by the time a test calls
// Open.
class LevelListTest : public ::testing::Test {
 protected:
  explicit LevelListTest(SceneOptions options = {}) : scene(options) {
    LevelTemplates::RegisterAll();
    EndScreenTemplates::RegisterAll();
  }

  // Opens the pause screen and lets its list lay itself out and settle.
  void Open() {
    // The ASSERT macros need a function returning void, so Open leaves its results in host and
    // list. Each call replaces both, so pointers taken from an earlier opening must not be used
    // after it.
    host = scene.stack->Show("PauseUI");
    ASSERT_NE(host, nullptr);
    scene.harness.StepSeconds(0.5);
    list = host->GetComponentInChildren<LevelView>();
    ASSERT_NE(list, nullptr);
  }

  // The live rows in list order, each as the labels of its shown buttons.
  std::vector<std::vector<std::string>> Rows() const {
    // Hidden buttons are left out, so a part-filled last row gives a shorter list: with LevelMax 7
    // the second row yields only "6", "7", "8". The cast is used unchecked and relies on each live
    // cell being a LevelViewCell.
    std::vector<std::vector<std::string>> rows;
    for (const auto& cell : list->tableView->VisibleCells()) {
      std::vector<std::string> labels;
      for (const auto& item : dynamic_cast<LevelViewCell*>(cell.Get())->levelItems)
        if (item->gameObject->activeSelf()) labels.push_back(item->Index->text());
      rows.push_back(labels);
    }
    return rows;
  }
  // Finds a button by its zero-based level, one less than its label: Button(3) is the button
  // reading "4". Returns null when the level's row is not live or its button is hidden.
  LevelItem* Button(int level) const {
    for (const auto& cell : list->tableView->VisibleCells())
      for (const auto& item : dynamic_cast<LevelViewCell*>(cell.Get())->levelItems)
        if (item->gameObject->activeSelf() && item->levelIndex == level) return item.Get();
    return nullptr;
  }
  static int StarsShown(const LevelItem& item) {
    int shown = 0;
    for (const auto& star : item.stars) shown += star->gameObject->activeSelf() ? 1 : 0;
    return shown;
  }
  // The midpoint of two opposite corners. World coordinates are passed on as screen pixels with no
  // canvas conversion, so this holds only while the screen's canvas uses pixels as its world
  // units.
  static Vector2 ScreenPoint(const LevelItem& item) {
    const auto corners = item.rectTransform()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  ScreenScene scene;
  MonoFrame* host = nullptr;  // the pause screen
  LevelView* list = nullptr;
};

// LevelMax is a zero-based index, so there is one more button than its value: 7 gives levels 0 to
// 7, labelled 1 to 8, in rows of five and three. The value 4 checks that an exactly full row adds
// no empty one, and 10 that a single level gets a row of its own.
TEST_F(LevelListTest, RowsShowEveryLevelReachedFiveToARow) {
  struct Case {
    int levelMax;
    std::vector<std::vector<std::string>> rows;  // the labels of the live rows, top first
  };
  const std::vector<Case> cases = {
      {0, {{"1"}}},
      {4, {{"1", "2", "3", "4", "5"}}},
      {7, {{"1", "2", "3", "4", "5"}, {"6", "7", "8"}}},
      {10, {{"1", "2", "3", "4", "5"}, {"6", "7", "8", "9", "10"}, {"11"}}},
  };
  for (const Case& c : cases) {
    Settings::SetLevelMax(c.levelMax);
    Settings::SetCurrentLevel(0);
    Open();
    // RowCount covers the whole table while Rows() sees just the live cells; both match here
    // because these short lists fit in the view.
    EXPECT_EQ(list->tableView->tableSize->sections[0].RowCount(), static_cast<int>(c.rows.size())) << c.levelMax;
    EXPECT_EQ(Rows(), c.rows) << "LevelMax " << c.levelMax;
    host->OnCloseButtonClicked();
    scene.harness.StepSeconds(1.0);
    // Stops the test if the screen is still on the stack, since the next case would open a second
    // one over it.
    ASSERT_EQ(scene.stack->FrameCount(), 0);
  }
}

TEST_F(LevelListTest, StarsAndTheCurrentLevelsHighlight) {
  Settings::SetLevelMax(7);
  Settings::SetCurrentLevel(6);
  Open();
  for (int level = 0; level <= 7; ++level) EXPECT_EQ(StarsShown(*Button(level)), 0) << "no review stored";
  host->OnCloseButtonClicked();
  scene.harness.StepSeconds(1.0);

  // Reviews are stored by zero-based level while the screen is closed, and the second Open must
  // show them: a review of 2 for level 1 lights two stars on the button labelled 2.
  Settings::SetReview(1, 2);
  Settings::SetReview(2, 3);
  Settings::SetReview(5, 1);
  Open();
  //                          level 0  1  2  3  4  5  6  7
  const std::vector<int> expected = {0, 2, 3, 0, 0, 1, 0, 0};
  for (int level = 0; level <= 7; ++level) EXPECT_EQ(StarsShown(*Button(level)), expected[level]) << level;
  const LevelItem* current = Button(6);
  const LevelItem* other = Button(5);
  EXPECT_EQ(current->GetComponent<UI::Image>()->color(), current->current);
  EXPECT_EQ(other->GetComponent<UI::Image>()->color(), other->normal);
  // Without this the two colour checks above could pass with no visible highlight at all.
  EXPECT_NE(current->current, current->normal);
}

// The expected offset index is current / 5 + 1 and the first row in view is current / 5. For level
// 37 that is index 8 and row 7; levels 4 and 5 sit on either side of a row boundary.
TEST_F(LevelListTest, OpensScrolledToTheCurrentLevelsRow) {
  //  current level   offset index   the first row in view
  const std::vector<std::tuple<int, int, int>> cases = {
      {0, 1, 0},      // the first level: the top of row 0
      {4, 1, 0},      // the last level of row 0
      {5, 2, 1},      // the first level of row 1
      {37, 8, 7},     // a level in the middle of row 7
      {120, 25, 24},  // far down the list
  };
  // The long list also leaves 15 rows below row 24, so the last case can scroll its row to the top
  // without meeting the end of the list.
  Settings::SetLevelMax(199);  // 40 rows, far more than the view holds
  for (const auto& [current, index, firstRow] : cases) {
    Settings::SetCurrentLevel(current);
    // Checks the index calculation by itself; the lines after Open check that the list really
    // scrolled to that offset.
    EXPECT_EQ(LevelView::CurrentCellIndex(current), index);
    Open();
    const auto& geometry = list->tableView->tableSize->sections[0];
    EXPECT_FLOAT_EQ(list->tableView->ScrollRect()->content->AnchoredPosition().y, geometry.rows[index]) << current;
    EXPECT_EQ(list->tableView->VisibleCells().front()->Row, firstRow) << current;
    EXPECT_NE(Button(current), nullptr) << "the current level is in view";
    EXPECT_LE(list->tableView->VisibleCells().size(), 6u) << "only the rows in view exist";
    host->OnCloseButtonClicked();
    scene.harness.StepSeconds(1.0);
  }
}

TEST_F(LevelListTest, AFingerDragBringsInTheRowsBelow) {
  Settings::SetLevelMax(99);  // 20 rows
  Settings::SetCurrentLevel(0);
  Open();
  ASSERT_EQ(list->tableView->VisibleCells().front()->Row, 0);
  const int made = static_cast<int>(list->tableView->VisibleCells().size());
  // The finger goes down on a button on purpose, so the drag has to win over the tap.
  const Vector2 from = ScreenPoint(*Button(7));
  scene.harness.Press(from);
  scene.harness.Step();
  for (int i = 1; i <= 10; ++i) {
    scene.harness.Move({from.x, from.y + 33.0f * static_cast<float>(i)});
    scene.harness.Step();
  }
  // Releases where the last move ended, 10 steps of 33 pixels, so letting go adds no jump of its
  // own.
  scene.harness.Release({from.x, from.y + 330});
  scene.harness.StepSeconds(1.0);
  EXPECT_GE(list->tableView->VisibleCells().front()->Row, 3) << "dragged up by three rows or more";
  EXPECT_EQ(Settings::CurrentLevel(), 0) << "a drag over a button does not tap it";
  // A tap would have changed the current level and closed the screen, as the next test shows.
  EXPECT_EQ(scene.stack->FrameCount(), 1);
  // Rows cut off at both the top and bottom edges can need one live row more than at rest; a
  // larger count would mean that rows leaving the view are kept.
  EXPECT_LE(static_cast<int>(list->tableView->VisibleCells().size()), made + 1);
}

// Only the level flow writes the level and the board: with none in the scene a tap on a level
// changes nothing stored and says so once.
TEST_F(LevelListTest, WithoutALevelFlowATapWritesNothing) {
  Settings::SetLevelMax(7);
  Settings::SetCurrentLevel(6);
  GameData board(std::vector<BoardData>{BoardData(RandomLevel::Create(2, 2, 0))});
  Settings::SetCurrentBoard(board);
  Open();
  ScopedLogCapture log;
  scene.harness.Tap(ScreenPoint(*Button(3)));
  scene.harness.StepSeconds(1.0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(Settings::CurrentLevel(), 6);
  ASSERT_NE(Settings::CurrentBoard(), std::nullopt) << "the board in progress is kept";
  EXPECT_EQ(Settings::CurrentBoard()->SquareCount(), board.SquareCount());
}

// The level list over the real level flow: the tap leaves level 9 and loads level 3.
TEST_F(LevelListTest, TappingALevelLeavesThePlayedOneAndLoadsIt) {
  Random::InitState(11);
  GameResource::SetSource([] { return GameResourceLoader::Parse(R"({"gameDatas": []})"); });
  GameManager::SetState(GameState::None);
  TileTemplates::Register();
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform->SetPosition({0, 0, -10});
  eye->AddComponent<Camera>();
  eye->AddComponent<CameraController>();
  const TileTemplates::Playfield field = TileTemplates::BuildPlayfield();

  Settings::SetLevelMax(12);
  Settings::SetCurrentLevel(9);
  GameObject* managers = GameObject::Create("Managers");
  managers->SetActive(false);
  auto* game = managers->AddComponent<Game>();
  game->gameLoader = field.gameLoader;
  auto* ui = managers->AddComponent<UIManager>();
  auto* player = managers->AddComponent<PlayerController>();
  player->boardTakesTouches = [] { return GameManager::IsState(GameState::Playing); };
  auto* gm = GameObject::Create("GameManager", managers->transform)->AddComponent<GameManager>();
  gm->managers = {Handle<Manager>(game), Handle<Manager>(ui)};
  managers->SetActive(true);
  scene.harness.StepSeconds(1.5);
  ASSERT_NE(game->SubGame(), nullptr);
  game->SubGame()->SaveToDisk();  // as a focus change in the middle of level 9 does
  ASSERT_NE(Settings::CurrentBoard(), std::nullopt);
  const size_t before = scene.Events().size();

  Open();
  LevelItem* three = Button(3);
  ASSERT_NE(three, nullptr);
  LevelItem* two = Button(2);
  scene.harness.Tap(ScreenPoint(*three));
  scene.harness.Tap(ScreenPoint(*two));  // a second button tapped while the screen slides away is ignored
  scene.harness.StepSeconds(1.0);

  const std::vector<Event> events = scene.Events();
  const auto found = std::find_if(events.begin() + static_cast<long>(before), events.end(),
                                  [](const Event& e) { return e.name == "level_finish"; });
  ASSERT_NE(found, events.end());
  const Event& leave = *found;
  EXPECT_EQ(leave.parameters["level"], 9);
  EXPECT_EQ(leave.parameters["result"], "leave");
  EXPECT_TRUE(leave.parameters["time"].is_number_float());
  EXPECT_EQ(Settings::CurrentLevel(), 3);
  EXPECT_EQ(scene.stack->FrameCount(), 0) << "the list's screen slid away";
  bool loadedThree = false;
  for (size_t i = before; i < events.size(); ++i)
    loadedThree |= events[i].name == "level_start" && events[i].parameters["level"] == 3;
  EXPECT_TRUE(loadedThree);
  EXPECT_EQ(Settings::CacheLevel(), 3) << "level 3 came from the level source, not from level 9's saved board";
  // What is stored now is level 3's own first board, kept as it loaded.
  ASSERT_NE(Settings::CurrentBoard(), std::nullopt);
  EXPECT_TRUE(Settings::CurrentBoard()->squares.empty());
  EXPECT_EQ(Settings::CurrentBoard()->Time(), GameData::TimeMax);
  EXPECT_EQ(Settings::CurrentBoard()->SquareCount(), game->SubGame()->GameData()->SquareCount());
  int leaves = 0;
  for (const Event& e : events) leaves += e.name == "level_finish" ? 1 : 0;
  EXPECT_EQ(leaves, 1);
  GameResource::SetSource(nullptr);
  GameManager::SetState(GameState::None);
}

// Runs the same fixture with a drawing back-end and adds a full-screen background picture. Its
// canvas has sorting order 0, which leaves it beneath canvases of a higher order.
class LevelListPicture : public LevelListTest {
 protected:
  LevelListPicture() : LevelListTest(SceneOptions{.backend = true}) {
    GameObject* back = GameObject::CreateUI("Backdrop");
    back->AddComponent<UI::Canvas>()->SetSortingOrder(0);
    back->AddComponent<UI::CanvasScaler>();
    auto* picture = ScreenKit::Fill("Picture", back->transform)->AddComponent<UI::Image>();
    picture->SetSprite(ScreenKit::Art("UI/Background"));
  }
};

TEST_F(LevelListPicture, PauseScreenWithTheList) {
  Settings::SetLevelMax(17);
  Settings::SetCurrentLevel(12);
  for (int level = 0; level < 12; ++level) Settings::SetReview(level, 1 + (level * 7) % 3);
  Settings::SetCurrentLevel(7);
  Open();
  scene.harness.StepSeconds(0.3);
  EXPECT_TRUE(scene.harness.backend()->SavePng(OutputPath("pause_level_list")));
  EXPECT_TRUE(pixels::ShowsItsLabels(scene.harness, host != nullptr ? host->gameObject : nullptr));
}

TEST_F(LevelListPicture, PauseScreenOfANewPlayer) {
  Settings::SetLevelMax(2);
  Settings::SetCurrentLevel(2);
  Settings::SetReview(0, 3);
  Settings::SetReview(1, 2);
  Open();
  scene.harness.StepSeconds(0.3);
  EXPECT_TRUE(scene.harness.backend()->SavePng(OutputPath("pause_level_list_new_player")));
  EXPECT_TRUE(pixels::ShowsItsLabels(scene.harness, host != nullptr ? host->gameObject : nullptr));
}

}  // namespace
