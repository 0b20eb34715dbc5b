// The gameplay screen's clock on the real main scene: the seconds on the bar, red and beating in
// the last fifteen, the star thresholds marked, and the "+5s" of a set flying up to it.
#include <gtest/gtest.h>

#include "EndScreensScene.h"
#include "board_view/SmoothViews.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/GamePlayUI.h"
#include "screens/Texts.h"

namespace {

using namespace end_screens;

TEST(ClockTest, TheLastSecondsAreRedAndBeatAndASetsSecondsFlyToTheClock) {
  SceneStart start;
  start.pictures = true;
  start.board = [] { return Row({17, 17, 17, 18, 18, 18}, {}, 60); };
  EndScreensScene scene(start);
  GamePlayUI* screen = Object::FindObjectOfType<GamePlayUI>();
  ASSERT_NE(screen, nullptr);
  int marks = 0;
  for (Transform* child : screen->clock->Children()) marks += child->gameObject->name == "StarMark" ? 1 : 0;
  EXPECT_EQ(marks, 2) << "one and three stars: a third and two thirds of the clock";

  //  clock / 100   shown   hurry
  struct Row {
    float share;
    const char* shown;
    bool hurry;
  };
  const Row rows[] = {{0.6f, "60", false}, {0.15f, "15", true}, {0.101f, "11", true}, {0.0f, "0", true}};
  for (const Row& r : rows) {
    screen->TimeChanged(Payload(r.share));
    EXPECT_EQ(screen->seconds->text(), r.shown);
    EXPECT_EQ(screen->time->sprite() == screen->hurryFill, r.hurry) << r.share;
    EXPECT_EQ(screen->seconds->color() == GamePlayUI::HurryInk, r.hurry) << r.share;
  }
  screen->TimeChanged(Payload(0.125f));
  EXPECT_GT(screen->clock->LocalScale().x, 1.05f) << "mid-beat the clock swells";
  screen->TimeChanged(Payload(0.12f));
  EXPECT_NEAR(screen->clock->LocalScale().x, 1.0f, 0.001f) << "and is back on the whole second";
  // The level's own clock in its last seconds, as the player sees it.
  scene.Board().RestoreTime(12.6f);
  scene.Settle(6);
  EXPECT_EQ(screen->seconds->text(), "13");
  scene.SavePng("clock_last_seconds.png");

  SetCleared cleared;
  cleared.position = {0, 0, 0};
  cleared.timeGiven = 5;
  cleared.count = 3;
  EventDispatcher::Instance().Dispatch(EventKey::SQUARE_RUBY_REMOVED, cleared);
  scene.Settle(12);
  UI::Text* flying = nullptr;
  for (UI::Text* label : Object::FindObjectsOfType<UI::Text>())
    if (label->gameObject->name == "Gain(Clone)" ||
        (label->gameObject->name == "Gain" && label->gameObject->activeSelf()))
      flying = label;
  ASSERT_NE(flying, nullptr);
  EXPECT_EQ(flying->text(), "+5s");
  scene.SavePng("clock_gain.png");
  scene.Seconds(1.0);
  for (UI::Text* label : Object::FindObjectsOfType<UI::Text>()) EXPECT_NE(label->gameObject->name, "Gain(Clone)");

  cleared.timeGiven = 0;  // a full clock takes nothing: nothing flies
  EventDispatcher::Instance().Dispatch(EventKey::SQUARE_RUBY_REMOVED, cleared);
  scene.Settle(2);
  for (UI::Text* label : Object::FindObjectsOfType<UI::Text>()) EXPECT_NE(label->gameObject->name, "Gain(Clone)");
}

// Sets cleared in a streak bring the praise ribbon, and the ribbon carries its word under it.
TEST(ClockTest, AStreakOfSetsBringsThePraiseRibbonWithItsWord) {
  SceneStart start;
  start.pictures = true;
  start.board = [] { return Row({17, 17, 17, 18, 18, 18, 19, 19, 19, 20}, {}, 60); };  // 20 keeps the level on
  EndScreensScene scene(start);
  const auto shownWord = [] {
    for (UI::Text* label : Object::FindObjectsOfType<UI::Text>())
      if (label->transform->parent() != nullptr &&
          label->transform->parent()->gameObject->name == GamePlayUI::PraiseName)
        return label->text();
    return std::string();
  };
  //  sets cleared   word shown
  const struct {
    int face;
    std::string word;
  } rows[] = {{17, ""}, {18, Texts::Get(Texts::PraiseOneStar)}, {19, Texts::Get(Texts::PraiseTwoStars)}};
  for (const auto& r : rows) {
    for (int i = 0; i < 3; ++i) scene.TapTile(r.face);
    EXPECT_EQ(shownWord(), r.word) << "after the set of face " << r.face;
    if (r.face == 19) scene.SavePng("praise_word.png");
    scene.Settle(1);
  }
  scene.Seconds(GamePlayUI::PraiseSeconds + 0.2);
  EXPECT_EQ(shownWord(), "") << "the word goes with its ribbon";
}

}  // namespace
