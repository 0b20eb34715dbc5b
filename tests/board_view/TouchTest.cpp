// Fingers on the board through the touch pipeline: each touch presses the tile under it as it
// slides and takes the tile under it when lifted; the interface and a level not in play keep
// touches away from the board.
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "support/PlayScene.h"
#include "support/TempDir.h"

namespace {

const std::string kTwelve = R"({"layers": [["####", "####", "####"]]})";

struct Touches : ::testing::Test {
  TempDir dir;
  PlayScene scene{dir.Path(), {.levels = {kTwelve}}};
  TestHarness& h = *scene.harness;

  Vector2 At(const SquareView* view) const { return h.WorldToScreen(view->transform->Position()); }
  bool Pressed(const SquareView* view) const { return view->emptySquare->sortingOrder() == SquareView::PressedOrder; }
  bool Taken(const SquareView* view) const { return !view->gameObject->activeSelf(); }

  // A button of 90 x 90 pixels centred on a screen point, on an overlay canvas that takes pointers.
  UI::Button* ButtonAt(Vector2 screen) {
    GameObject* root = GameObject::CreateUI("Canvas");
    root->AddComponent<UI::Canvas>();
    root->AddComponent<UI::GraphicRaycaster>();
    GameObject* go = GameObject::CreateUI("Button", root->transform);
    RectTransform* rt = go->transform->AsRect();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({90, 90});
    rt->SetAnchoredPosition(screen);
    go->AddComponent<UI::Image>();
    return go->AddComponent<UI::Button>();
  }
};

TEST_F(Touches, TwoFingersPressTwoTilesAndEachLiftTakesItsOwn) {
  const std::vector<SquareView*> views = scene.Views();
  SquareView* a = views[0];
  SquareView* b = views[5];
  h.Press(At(a), 1);
  h.Press(At(b), 2);
  h.Step(2);  // began, then held: the press shows from the touch's second frame on
  EXPECT_TRUE(Pressed(a));
  EXPECT_TRUE(Pressed(b));
  h.Release(At(a), 1);
  h.Step();
  EXPECT_TRUE(Taken(a));
  EXPECT_FALSE(Taken(b));
  EXPECT_TRUE(Pressed(b));
  h.Release(At(b), 2);
  h.Step();
  EXPECT_TRUE(Taken(b));
  EXPECT_EQ(scene.Board().squares.size(), size_t{2});
}

TEST_F(Touches, ADragPressesEachTileOnTheWayAndTakesTheLastOne) {
  const std::vector<SquareView*> views = scene.Views();
  SquareView* a = views[0];
  SquareView* b = views[1];
  h.Press(At(a));
  h.Step(2);
  EXPECT_TRUE(Pressed(a));
  h.Move(At(b));
  h.Step();
  EXPECT_FALSE(Pressed(a));
  EXPECT_TRUE(Pressed(b));
  h.Release(At(b));
  h.Step();
  EXPECT_TRUE(Taken(b));
  EXPECT_FALSE(Taken(a));
}

TEST_F(Touches, ADragOffTheBoardReleasesAndTakesNothing) {
  SquareView* a = scene.Views()[0];
  h.Press(At(a));
  h.Step(2);
  h.Move({10, 900});
  h.Step();
  EXPECT_FALSE(Pressed(a));
  h.Release({10, 900});
  h.Step();
  EXPECT_TRUE(scene.Board().squares.empty());
}

TEST_F(Touches, AButtonOverTheBoardTakesTheTapAndATouchEndingOnItReleasesThePress) {
  const std::vector<SquareView*> views = scene.Views();
  SquareView* under = views[0];
  SquareView* other = views[5];
  UI::Button* button = ButtonAt(At(under));
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  h.Step();

  h.Tap(At(under));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Taken(under));

  // Pressed on a tile, slid onto the button and lifted there: nothing taken, the press let go.
  h.Press(At(other));
  h.Step(2);
  EXPECT_TRUE(Pressed(other));
  h.Move(At(under));
  h.Step();
  EXPECT_TRUE(Pressed(other));
  h.Release(At(under));
  h.Step();
  EXPECT_FALSE(Pressed(other));
  EXPECT_TRUE(scene.Board().squares.empty());
}

TEST_F(Touches, NothingReachesTheBoardUnlessALevelIsInPlay) {
  SquareView* a = scene.Views()[0];
  GameManager::SetState(GameState::Win);
  h.Press(At(a));
  h.Step(2);
  EXPECT_FALSE(Pressed(a));
  h.Release(At(a));
  h.Step();
  EXPECT_FALSE(Taken(a));
  EXPECT_TRUE(scene.Board().squares.empty());
}

TEST_F(Touches, ACancelledTouchLetsGoOfItsTile) {
  SquareView* a = scene.Views()[0];
  h.Press(At(a));
  h.Step(2);
  ASSERT_TRUE(Pressed(a));
  RawPointer cancel;
  cancel.fingerId = 1;
  cancel.screenPos = At(a);
  cancel.kind = RawPointer::Kind::Cancel;
  Input::Feed(cancel);
  h.Step();
  EXPECT_FALSE(Pressed(a));
  EXPECT_FALSE(Taken(a));
}

}  // namespace
