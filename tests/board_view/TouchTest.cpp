// Fingers on the board through the touch pipeline: each touch presses the tile under it as it
// slides and takes the tile under it when lifted; the interface and a level not in play keep
// touches away from the board.
#include <gtest/gtest.h>

#include "board_view/InputUtils.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "support/PlayScene.h"
#include "support/TempDir.h"

namespace {

const std::string Twelve = R"({"layers": [["####", "####", "####"]]})";

struct Touches : ::testing::Test {
  TempDir dir;
  PlayScene scene{dir.Path(), {.levels = {Twelve}}};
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

// The pointer queries other components may ask, as a component sees them in its frame: a touch
// just down or up alone and over nothing, the mouse held or released over nothing; a button over
// the board makes every answer false.
struct PointerAnswers final : Component {
  PointerAnswers() = default;
  PointerAnswers(const PointerAnswers&) = default;
  bool down = false, up = false, beganOverNothing = false, hold = false, mouseUp = false;
  bool firstOverNothing = false;  // the first touch's finger is over no UI element
 protected:
  void Update() override {
    down = InputUtils::PointerDown();
    up = InputUtils::PointerUp();
    beganOverNothing = InputUtils::PointerOverNothing(TouchPhase::Began);
    hold = InputUtils::PointerHoldOverNothing();
    mouseUp = InputUtils::PointerUpOverNothing();
    firstOverNothing = Input::touchCount() > 0 && InputUtils::PointerOverNothing(Input::GetTouch(0)) &&
                       InputUtils::PointerOverNothing(Input::GetTouch(0), Input::GetTouch(0).phase);
  }
};

TEST_F(Touches, PointerQueriesAnswerForTheFrameTheyAreAskedIn) {
  const Vector2 board = At(scene.Views()[0]);
  const Vector2 other = At(scene.Views()[5]);
  const Vector2 button = {60, 900};
  ButtonAt(button);
  auto* answers = GameObject::Create("Answers")->AddComponent<PointerAnswers>();
  using Kind = RawPointer::Kind;
  struct Step {
    Kind kind;
    int finger;  // 0: the mouse
    Vector2 where;
    // the answers in the frame of that event
    bool down, up, beganOverNothing, hold, mouseUp, firstOverNothing;
  };
  const std::vector<Step> steps = {
      // event       finger where   down   up     began  hold   mouseUp firstOver
      {Kind::Down, 1, board, true, false, true, false, false, true},
      {Kind::Up, 1, board, false, true, false, false, false, true},
      {Kind::Down, 1, button, false, false, false, false, false, false},
      {Kind::Up, 1, button, false, false, false, false, false, false},
      {Kind::Down, 0, board, true, false, true, true, false, true},
      {Kind::Up, 0, board, false, true, false, false, true, true},
      {Kind::Down, 0, button, false, false, false, false, false, false},
      {Kind::Up, 0, button, false, false, false, false, false, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& e = steps[i];
    if (e.kind == Kind::Down) h.Press(e.where, e.finger);
    if (e.kind == Kind::Up) h.Release(e.where, e.finger);
    h.Step();
    EXPECT_EQ(answers->down, e.down) << "step " << i;
    EXPECT_EQ(answers->up, e.up) << "step " << i;
    EXPECT_EQ(answers->beganOverNothing, e.beganOverNothing) << "step " << i;
    EXPECT_EQ(answers->hold, e.hold) << "step " << i;
    EXPECT_EQ(answers->mouseUp, e.mouseUp) << "step " << i;
    EXPECT_EQ(answers->firstOverNothing, e.firstOverNothing) << "step " << i;
  }
  // Two fingers down in one frame: none of them is alone, though the first began over nothing.
  h.Press(board, 1);
  h.Press(other, 2);
  h.Step();
  EXPECT_FALSE(answers->down);
  EXPECT_TRUE(answers->beganOverNothing);
}

}  // namespace
