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
