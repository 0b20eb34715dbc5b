// The board on the headless engine with the real templates: the build and its fly-in, tile
// positions and draw ranks, cover shading and press feedback, and the camera's fitted sizes.
#include <gtest/gtest.h>

#include "support/PlayScene.h"
#include "support/TempDir.h"

namespace {

// A layer of lengthX x lengthY cells, every cell a tile with face 1.
BoardData FullLayer(int lengthX, int lengthY) {
  IArray grid(lengthX, lengthY);
  for (Square& cell : grid.data) cell.Set(cell.index, 1, Square::Type::Ruby);
  return BoardData(std::move(grid));
}

GameData Stack(std::initializer_list<std::pair<int, int>> sizes) {
  std::vector<BoardData> layers;
  for (auto [x, y] : sizes) layers.push_back(FullLayer(x, y));
  GameData board(std::move(layers));
  board.UpdateActiveSquare();
  return board;
}

SquareView* ViewAt(const std::vector<SquareView*>& views, const GameData& board, int layer, int x, int y) {
  const Square* cell = board.boardDatas[static_cast<size_t>(layer)].board.At(x, y);
  for (SquareView* v : views)
    if (v->square == cell) return v;
  return nullptr;
}

struct BoardFixture : ::testing::Test {
  TempDir dir;
  PlayScene scene{dir.Path(), {.startGame = false}};
  GameObject* root = GameObject::Create("SubGame");
};

TEST_F(BoardFixture, FourLayersFlyInFromTheFourSidesAndLandCentred) {
  GameData board = Stack({{8, 8}, {7, 7}, {6, 6}, {5, 5}});
  const std::vector<SquareView*> views = scene.field.gameLoader->CreateBoard(board, root->transform, true);
  EXPECT_EQ(views.size(), size_t{64 + 49 + 36 + 25});

  const auto& parents = scene.field.gameLoader->parents;
  ASSERT_EQ(parents.size(), size_t{4});
  //  layer  name   start
  const struct {
    const char* name;
    Vector3 start;
  } expected[] = {{"0", {0, 15, 0}}, {"100", {12, 0, 0}}, {"200", {0, -15, 0}}, {"300", {-12, 0, 0}}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(parents[i]->name, expected[i].name);
    EXPECT_EQ(parents[i]->transform->LocalPosition(), expected[i].start) << "layer " << i;
  }
  scene.harness->StepSeconds(0.4 + 9.0 / 60 + 0.05);  // the flight plus the last layer's delay
  for (size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(Vector3::Approximately(parents[i]->transform->Position(), {0, 0, 0})) << "layer " << i;

  // Corners of the 8 x 8 layer and of the 7 x 7 layer above it, one unit nearer the camera.
  EXPECT_EQ(ViewAt(views, board, 0, 0, 0)->transform->LocalPosition(), Vector3(-3.5f, -3.5f, 0));
  EXPECT_EQ(ViewAt(views, board, 0, 7, 7)->transform->LocalPosition(), Vector3(3.5f, 3.5f, 0));
  EXPECT_EQ(ViewAt(views, board, 1, 0, 0)->transform->LocalPosition(), Vector3(-3, -3, -1));
  EXPECT_EQ(ViewAt(views, board, 1, 6, 6)->transform->LocalPosition(), Vector3(3, 3, -1));
  EXPECT_EQ(ViewAt(views, board, 0, 3, 5)->gameObject->name, "Square 3-5");
}

TEST_F(BoardFixture, RanksDrawEveryLayerAboveTheOneBelow) {
  GameData board = Stack({{8, 8}, {7, 7}});
  const std::vector<SquareView*> views = scene.field.gameLoader->CreateBoard(board, root->transform, false);
  const SquareView* low = ViewAt(views, board, 0, 7, 0);
  EXPECT_EQ(low->order, 7);
  EXPECT_EQ(low->emptySquare->sortingOrder(), 70);
  EXPECT_EQ(low->avatar->sortingOrder(), 71);
  const SquareView* high = ViewAt(views, board, 1, 0, 7 - 1);
  EXPECT_EQ(high->order, 94);
  const SquareView* corner = ViewAt(views, board, 1, 0, 6);
  EXPECT_EQ(corner->emptySquare->sortingOrder(), 940);

  int topOfLayer0 = -1 << 30;
  int bottomOfLayer1 = 1 << 30;
  for (const SquareView* v : views) {
    if (board.boardDatas[0].board.Owns(*v->square))
      topOfLayer0 = std::max(topOfLayer0, v->avatar->sortingOrder());
    else
      bottomOfLayer1 = std::min(bottomOfLayer1, v->emptySquare->sortingOrder());
  }
  EXPECT_LT(topOfLayer0, bottomOfLayer1);
  // Without the fly-in every container is in place at once.
  for (const auto& p : scene.field.gameLoader->parents) EXPECT_EQ(p->transform->Position(), Vector3(0, 0, 0));
}

TEST_F(BoardFixture, CoveredTilesAreShadedAndShowNoPress) {
  GameData board = Stack({{2, 2}, {1, 1}});
  const std::vector<SquareView*> views = scene.field.gameLoader->CreateBoard(board, root->transform, false);
  SquareView* covered = ViewAt(views, board, 0, 0, 0);
  SquareView* top = ViewAt(views, board, 1, 0, 0);
  EXPECT_EQ(covered->emptySquare->color(), covered->disableColor);
  EXPECT_EQ(covered->avatar->color(), covered->disableColor);
  EXPECT_EQ(top->emptySquare->color(), Color::white);

  covered->MouseDown();
  scene.harness->StepSeconds(0.2);
  EXPECT_EQ(covered->transform->LocalScale(), Vector3(1, 1, 1));
  EXPECT_EQ(covered->emptySquare->sortingOrder(), covered->order * 10);

  top->MouseDown();
  scene.harness->StepSeconds(0.2);
  EXPECT_TRUE(Vector3::Approximately(top->transform->LocalScale(), {1.2f, 1.2f, 1.2f}));
  EXPECT_EQ(top->emptySquare->sortingOrder(), 5000);
  EXPECT_EQ(top->avatar->sortingOrder(), 5001);
  top->MouseUp();
  covered->MouseUp();
  scene.harness->StepSeconds(0.2);
  EXPECT_TRUE(Vector3::Approximately(top->transform->LocalScale(), {1, 1, 1}));
  EXPECT_EQ(top->emptySquare->sortingOrder(), top->order * 10);
  EXPECT_EQ(covered->avatar->sortingOrder(), covered->order * 10 + 1);
}

TEST(CameraFit, WorkedSizes) {
  //  screen w x h    board columns x rows   size
  const struct {
    int w, h;
    float maxX, maxY;
    float size;
  } cases[] = {
      {1080, 1920, 8, 8, 8.6519f},  // wide branch with the 1 : 1.9 margin, under the cap 8.8544
      {1080, 2340, 8, 8, 9.75f},    // tall screen: no margin
      {1080, 2340, 8, 9, 9.1667f},  // taller than wide: 8 units kept for the tray, plus the tall-screen extra
      {768, 1024, 8, 8, 8.2667f},  {1000, 1900, 8, 8, 8.55f},  // r exactly 1.9: neither margin nor extra
      {1000, 1900, 8, 9, 8.5f},
  };
  for (const auto& c : cases) {
    const float r = static_cast<float>(c.h) / static_cast<float>(c.w);
    EXPECT_NEAR(CameraController::FitSize(c.maxX, c.maxY, r), c.size, 1e-3f) << c.w << "x" << c.h;
  }
  EXPECT_EQ(CameraController::StartSize(1.9f), 9.3f);
  EXPECT_EQ(CameraController::StartSize(1.89f), 8.0f);
}

TEST(CameraFit, FollowsTheLoadedLevel) {
  TempDir dir;
  PlayScene scene(dir.Path(), {.width = 1080, .height = 2340, .levels = {R"({"layers": [["########", "########",
      "########", "########", "########", "########", "########", "########", "########"]]})"}});
  // 9 rows of 8 columns: taller than wide.
  EXPECT_NEAR(scene.camera->orthographicSize, 9.1667f, 1e-3f);
  // A window turned to 768 x 1024 fits the board again.
  scene.harness->engine().SetScreenSize(768, 1024);
  scene.harness->Step();
  EXPECT_NEAR(scene.camera->orthographicSize, 8.5f, 1e-3f);
}

TEST(CameraFit, KeepsTheBoardInsideThePlayArea) {
  // An 8 x 8 board (9.2 units with margins of 0.6) on a 1080 x 1920 screen and on a landscape one,
  // never larger than a fitted size, with play areas that leave it room and that do not.
  // fitted size, area, screen, size, camera shift
  struct Case {
    float fitted;
    Rect area;
    Vector2 screen;
    float size;
    Vector2 shift;
  };
  const Case cases[] = {
      // The fitted size already leaves the board inside: kept, the board raised to the band's middle.
      {12.0f, {0, 400, 1080, 1240}, {1080, 1920}, 12.0f, {0, -(1020 - 960) / (1920 / 24.0f)}},
      // Too close under the top bar: zoomed out until 9.2 units fill the band's 700 pixels.
      {8.65f, {0, 700, 1080, 700}, {1080, 1920}, 1920 / (2 * 700 / 9.2f), {0, -(1050 - 960) / (700 / 9.2f)}},
      // Landscape: the band's height decides.
      {8.8f, {0, 150, 1440, 450}, {1440, 1080}, 1080 / (2 * 450 / 9.2f), {0, -(375 - 540) / (450 / 9.2f)}},
      // No area: nothing to fit, the caller keeps its formula.
      {8.65f, {}, {1080, 1920}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    const CameraController::Placement p =
        CameraController::FitBounds({-4, -4, 8, 8}, 0.6f, c.area, c.screen, c.screen.y / (2 * c.fitted));
    EXPECT_NEAR(p.size, c.size, 1e-3f) << c.area;
    EXPECT_NEAR(p.shift.x, c.shift.x, 1e-3f) << c.area;
    EXPECT_NEAR(p.shift.y, c.shift.y, 1e-3f) << c.area;
  }
}

// Where bounds (world units) land on screen with a placement: left, bottom, right, top in pixels.
struct Projected {
  float left, bottom, right, top, unitPixels;
};
Projected Project(const Rect& bounds, const CameraController::Placement& p, Vector2 screen) {
  const float u = screen.y / (2 * p.size);
  return {(bounds.x - p.shift.x) * u + screen.x / 2, (bounds.y - p.shift.y) * u + screen.y / 2,
          (bounds.xMax() - p.shift.x) * u + screen.x / 2, (bounds.yMax() - p.shift.y) * u + screen.y / 2, u};
}

TEST(CameraFit, TheDrawnBoardFillsThePlayAreaUpToTheLargestTile) {
  enum class Binds { Width, Height, Cap };
  // drawn board (world), play area and screen (pixels), largest tile (pixels, 0: none), what binds
  struct Case {
    Rect bounds;
    Rect area;
    Vector2 screen;
    float cap;
    Binds binds;
  };
  const Case cases[] = {
      // An 8 x 8 bottom layer with its shadows on a 540 x 960 phone: as wide as the screen allows.
      {{-4.45f, -4.57f, 8.95f, 9.02f}, {0, 245, 540, 580}, {540, 960}, 77.7f, Binds::Width},
      // Four layers over 8 x 9 in a lower band: its height decides.
      {{-4.45f, -5.07f, 8.95f, 10.02f}, {0, 245, 540, 480}, {540, 960}, 77.7f, Binds::Height},
      // The first level's 3 x 3 on a 9 : 19.5 phone: no larger than the largest tile.
      {{-1.95f, -2.07f, 3.95f, 4.02f}, {0, 560, 1125, 1450}, {1125, 2436}, 161.9f, Binds::Cap},
      // A 3 : 4 tablet, 6 x 6: the band's height.
      {{-3.45f, -3.57f, 6.95f, 7.02f}, {0, 420, 1536, 1250}, {1536, 2048}, 180, Binds::Height},
      // Landscape, a wide 10 x 5.
      {{-5.45f, -2.57f, 10.95f, 5.02f}, {0, 200, 1440, 650}, {1440, 1080}, 170, Binds::Height},
      // Tiles off the board's origin in an area off the screen's middle, without a largest tile.
      {{1, -2, 3, 1}, {100, 300, 400, 200}, {768, 1024}, 0, Binds::Width},
  };
  const float m = CameraController::BoardMargin;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bounds << " in " << c.area);
    const CameraController::Placement p = CameraController::FitBounds(c.bounds, m, c.area, c.screen, c.cap);
    ASSERT_GT(p.size, 0);
    const Projected r = Project(c.bounds, p, c.screen);
    const float gap = m * r.unitPixels;
    EXPECT_GE(r.left, c.area.x + gap - 0.01f);
    EXPECT_LE(r.right, c.area.xMax() - gap + 0.01f);
    EXPECT_GE(r.bottom, c.area.y + gap - 0.01f);
    EXPECT_LE(r.top, c.area.yMax() - gap + 0.01f);
    EXPECT_NEAR((r.left + r.right) / 2, c.area.center().x, 0.01f) << "centred across";
    EXPECT_NEAR((r.bottom + r.top) / 2, c.area.center().y, 0.01f) << "centred up and down";
    if (c.cap > 0) {
      EXPECT_LE(r.unitPixels, c.cap + 0.001f);
    }
    switch (c.binds) {
      case Binds::Width:
        EXPECT_NEAR(r.left, c.area.x + gap, 0.01f);
        break;
      case Binds::Height:
        EXPECT_NEAR(r.bottom, c.area.y + gap, 0.01f);
        break;
      case Binds::Cap:
        EXPECT_NEAR(r.unitPixels, c.cap, 0.001f);
        break;
    }
  }
  // Nothing to fit: no area, or a board without a tile. The caller keeps the formula.
  EXPECT_EQ(CameraController::FitBounds(cases[0].bounds, m, {}, {540, 960}, 77.7f).size, 0);
  EXPECT_EQ(CameraController::FitBounds({}, m, cases[0].area, {540, 960}, 77.7f).size, 0);
}

TEST(CameraFit, DrawnBoundsCoverEveryTileWithItsShadowAndTheHalfCellOffsets) {
  const CameraController::TileReach reach{{-0.45f, -0.55f, 0.95f, 1.0f}, {-0.4f, -0.7f, 1.0f, 1.05f}};
  // One tile in a corner of a 4 x 4 layer, one on the 3 x 3 layer above it, whose cells sit half a cell in.
  IArray bottom(4, 4);
  bottom.At(0, 0)->Set(bottom.At(0, 0)->index, 1, Square::Type::Ruby);
  IArray top(3, 3);
  top.At(2, 1)->Set(top.At(2, 1)->index, 1, Square::Type::Ruby);
  std::vector<BoardData> layers;
  layers.emplace_back(std::move(bottom));
  layers.emplace_back(std::move(top));
  const GameData board(std::move(layers));
  // Bottom tile centre (-1.5, -1.5), body only; top tile centre (1, 0), body and cast shadow.
  const Rect r = CameraController::DrawnBounds(board, reach);
  EXPECT_NEAR(r.x, -1.5f - 0.45f, 1e-4f);
  EXPECT_NEAR(r.y, -1.5f - 0.55f, 1e-4f);
  EXPECT_NEAR(r.xMax(), 1 - 0.4f + 1.0f, 1e-4f);
  EXPECT_NEAR(r.yMax(), 0 - 0.55f + 1.0f, 1e-4f);
  EXPECT_EQ(CameraController::DrawnBounds(GameData{}, reach), Rect{});
}

TEST(CameraFit, FramesTheBoardOnceAsDealtAndNotAsTilesLeave) {
  TempDir dir;
  const Rect area{0, 250, 540, 520};  // about what the top bar and the tray leave on 540 x 960
  // Seven columns under a row of three: taking the left column would leave a narrower board.
  const std::string level = R"({"layers": [["#######", "#######", "#######"], ["###"]]})";
  float dealtSize = 0;
  Vector3 dealtPosition;
  {
    PlayScene scene(dir.Path(), {.levels = {level}, .playArea = area});
    dealtSize = scene.camera->orthographicSize;
    dealtPosition = scene.camera->transform->Position();
    EXPECT_LT(dealtSize, CameraController::FitSize(7, 3, 960.0f / 540)) << "larger tiles than the formula gives";
    // The left column taken, a shuffle and an undo: the board never zooms under the player's finger.
    const std::vector<SquareView*> views = scene.Views();
    for (int row = 0; row < 3; ++row) {
      ASSERT_TRUE(views[static_cast<size_t>(row)]->Actived());
      scene.Tap(views[static_cast<size_t>(row)]);
      scene.Settle();
    }
    scene.Sub()->Shuffle();
    scene.Sub()->Revert();
    scene.Settle();
    EXPECT_EQ(scene.camera->orthographicSize, dealtSize);
    EXPECT_EQ(scene.camera->transform->Position(), dealtPosition);
  }
  // Resumed after a restart with a tile taken, the level is framed as it was dealt, so an undo
  // brings the tile back inside the view.
  PlayScene again(dir.Path(), {.levels = {level}, .playArea = area});
  ASSERT_EQ(again.Board().SquareCount(), 7 * 3 + 3 - 3);
  EXPECT_NEAR(again.camera->orthographicSize, dealtSize, 1e-5f);
  EXPECT_TRUE(Vector3::Approximately(again.camera->transform->Position(), dealtPosition));
}

TEST_F(BoardFixture, AShakeMovesTheCameraForTenFramesAndEndsWhereItStarted) {
  Transform* eye = scene.camera->transform;
  const Vector3 rest = scene.cameraController->firstPosition;
  EXPECT_EQ(rest, Vector3(0, 0, -10));
  scene.cameraController->Shaking(0.5f);  // between frames: the first move comes with the next one
  EXPECT_EQ(eye->Position(), rest);
  bool moved = false;
  for (int frame = 1; frame < 10; ++frame) {
    scene.harness->Step(1);
    moved = moved || !(eye->Position() == rest);
    EXPECT_LE(Vector3::Distance(eye->Position(), rest), 0.5f * 1.5f);
  }
  EXPECT_TRUE(moved);
  scene.harness->Step(1);
  EXPECT_EQ(eye->Position(), rest);
}

}  // namespace
