// The daily reward, the prize wheel and the quests on the real main scene, played by tapping
// their buttons through the touch pipeline on a test clock: the calendar that opens by itself and
// pays day 1, day 2 claimed from the pause screen the next day, a spin after a watched video that
// credits what its segment shows, and a quest step claimed. Each screen is saved as a PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndScreensScene.h"
#include "core/Clock.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardOpener.h"
#include "rewards/DailyRewardView.h"
#include "rewards/DailyRewards.h"
#include "rewards/QuestData.h"
#include "rewards/SpinerController.h"
#include "screens/DailyRewardUI.h"
#include "screens/GamePlayUI.h"
#include "screens/PauseUI.h"
#include "screens/QuestUI.h"
#include "screens/WinAds.h"
#include "screens/WinUI.h"
#include "support/Pixels.h"

namespace {

using namespace end_screens;
using Zelto::Settings;

// Every object called name under root that is shown.
void Shown(GameObject* root, std::string_view name, std::vector<GameObject*>& out) {
  // An object that is not active in the hierarchy ends the walk there: nothing beneath it can be
  // shown, so its whole branch is skipped. A null root adds nothing.
  if (root == nullptr || !root->activeInHierarchy()) return;
  if (root->name == name) out.push_back(root);
  for (Transform* child : root->transform->Children()) Shown(child->gameObject, name, out);
}

// Matches come parent first, then child by child. A null screen gives an empty list, so a screen
// that failed to open fails a count check instead of crashing the test. Callers that take front()
// assert a size of one beforehand.
std::vector<GameObject*> Shown(const Component* screen, std::string_view name) {
  std::vector<GameObject*> out;
  if (screen != nullptr) Shown(screen->gameObject, name, out);
  return out;
}

// A new player's start: the notice accepted, nothing of the calendar claimed yet.
SceneStart NewDay(bool pictures = true) {
  SceneStart start;
  start.level = 3;
  start.pictures = pictures;
  // This has to run before the scene loads, because the calendar opens by itself within the first
  // second.
  start.beforeLoad = [] { IPlayerPrefs::DeleteKey(std::string(DailyReward::DAILY_REWARD) + "0"); };
  return start;
}

// Each test gets a fresh clock at nine in the morning of 4 January 2027. The clock is declared
// before useClock because members are built in that order and destroyed in reverse. Both exist
// before the test body builds its scene and outlive it, so the scene starts and ends on the test
// clock.
class RewardScreensTest : public ::testing::Test {
 protected:
  TestClock clock{DateTime::FromParts(2027, 1, 4, 9, 0, 0, 0, 60)};
  ScopedClock useClock{clock};
};

}  // namespace

TEST_F(RewardScreensTest, TheCalendarPaysDayOneAtTheFirstStartAndDayTwoTheNextDay) {
  EndScreensScene scene(NewDay());
  scene.Seconds(1.0);
  DailyRewardUI* calendar = scene.Top<DailyRewardUI>();
  ASSERT_NE(calendar, nullptr) << "the calendar opens by itself after the notice";
  // Stepping the scene does not move the test clock; only these advances do. The first day began
  // at 9:00:00, so 1.5 seconds leave 23:59:58.5, which the label shows as 23:59:58. The half
  // second of frames that follows lets the label catch up.
  clock.AdvanceSeconds(1.5);
  scene.Seconds(0.5);
  scene.SavePng("rewards_calendar.png");
  EXPECT_TRUE(pixels::ShowsItsLabels(*scene.harness, calendar->gameObject));
  DailyRewardView* days = calendar->gameObject->GetComponentInChildren<DailyRewardView>();
  ASSERT_NE(days, nullptr);
  ASSERT_EQ(days->Items().size(), 7u);
  ASSERT_EQ(Shown(calendar, "Claim").size(), 1u) << "only today's row offers a claim";
  EXPECT_EQ(days->text->text(), "23:59:58");  // whole seconds left of the first day
  // Rows count days as the player does; only today's is framed red.
  for (size_t i = 0; i < days->Items().size(); ++i) {
    auto* row = dynamic_cast<DailyRewardItem*>(days->Items()[i].Get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text->text(), "DAY " + std::to_string(i + 1));
    EXPECT_EQ(row->image->color(), i == 0 ? DailyRewardItem::ActiveTint : Color::white) << i;
  }

  // Coins are kept in the Shuffle stock. The prize is checked as a difference, so the stock the
  // player starts with does not matter.
  const int coins = Settings::Shuffle();
  // The tap goes to the object found shown, so a hidden button of the same name in another row
  // cannot be picked.
  scene.harness->Tap(EndScreensScene::ScreenCentre(Shown(calendar, "Claim").front()));
  scene.Settle(2);
  EXPECT_EQ(Settings::Shuffle(), coins + 2);
  EXPECT_TRUE(Shown(calendar, "Claim").empty());
  EXPECT_EQ(Shown(calendar, "Tick").size(), 1u);
  // Here the player closes the calendar by hand; after the day 2 claim below it is left to close
  // by itself.
  scene.TapButton(calendar, "Close");
  scene.Settle(2);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);

  // The next day, in the same run: the pause screen's calendar offers day 2.
  clock.Advance(TimeSpan::FromSeconds(25 * 3600.0));
  // It is now 10:00:01.5 on 5 January, more than 24 hours after the first start, so the second day
  // has begun.
  scene.TapButton(Object::FindObjectOfType<GamePlayUI>(), "Pause");
  scene.Seconds(1.0);
  scene.TapButton(scene.Top<PauseUI>(), "Daily");
  scene.Seconds(0.5);
  calendar = scene.Top<DailyRewardUI>();
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(Shown(calendar, "Claim").size(), 1u);
  const int hints = Settings::Hint();
  scene.harness->Tap(EndScreensScene::ScreenCentre(Shown(calendar, "Claim").front()));
  scene.Settle(2);
  EXPECT_EQ(Settings::Hint(), hints + 1);
  scene.SavePng("rewards_calendar_day2.png");
  scene.Seconds(DailyRewardUI::CloseDelay + 0.5);
  EXPECT_NE(scene.Top<PauseUI>(), nullptr) << "the claim closes the calendar and uncovers the pause screen";

  // Day 3 passes without a claim: on day 4 its row says it was missed, and only today's offers a claim.
  clock.Advance(TimeSpan::FromSeconds(48 * 3600.0));
  // 25 and 48 hours make 73 since the first start: three full days of 24 hours and one hour into
  // the fourth.
  scene.TapButton(scene.Top<PauseUI>(), "Daily");
  scene.Seconds(0.5);
  calendar = scene.Top<DailyRewardUI>();
  ASSERT_NE(calendar, nullptr);
  // Looked up again, since the earlier view came from a calendar that has closed.
  days = calendar->gameObject->GetComponentInChildren<DailyRewardView>();
  //  day   missed
  const bool missedDays[] = {false, false, true, false, false, false, false};
  for (size_t i = 0; i < days->Items().size(); ++i) {
    auto* row = dynamic_cast<DailyRewardItem*>(days->Items()[i].Get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->missedMark->activeSelf(), missedDays[i]) << "day " << i + 1;
    // The picture is faded exactly where the mark shows: the same table also requires every other
    // row, claimed or still to come, to be opaque.
    EXPECT_EQ(row->picture->color().a < 1, missedDays[i]) << "day " << i + 1;
  }
  EXPECT_EQ(Shown(calendar, "Claim").size(), 1u);
  scene.SavePng("rewards_calendar_missed.png");
}

TEST_F(RewardScreensTest, AStartLaterTheSameDayLeavesTheCalendarClosed) {
  SceneStart start = NewDay(false);
  // Assigning the hook replaces the one NewDay set, so the delete is repeated. The reward is still
  // unclaimed, which leaves the earlier opening as the reason the calendar stays closed.
  start.beforeLoad = [] {
    IPlayerPrefs::DeleteKey(std::string(DailyReward::DAILY_REWARD) + "0");
    // An earlier start today already showed it.
    IPlayerPrefs::SetString(DailyRewards::FIRST_DAY,
                            DateTime::FromParts(2027, 1, 4, 8, 0, 0, 0, 60).ToRoundTripString());
    IPlayerPrefs::SetString(DailyRewardOpener::DAILY_REWARD_OPENED,
                            DateTime::FromParts(2027, 1, 4, 8, 0, 0, 0, 60).ToRoundTripString());
  };
  EndScreensScene scene(start);
  // Longer than the second in which the calendar opens by itself in the test above.
  scene.Seconds(1.5);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
}

TEST_F(RewardScreensTest, ASpinAfterAWatchedVideoCreditsWhatItsSegmentShows) {
  SceneStart start;
  start.level = 3;
  start.pictures = true;
  // The board is one move from a win: the single tap on a 5 below brings the win screen.
  start.board = [] { return Row({0, 5, 0}, {5, 5}, 100); };
  EndScreensScene scene(start);
  scene.harness->TapWorld(scene.Views(5).front()->transform->Position());
  for (int f = 0; f < 120 && scene.Frame<WinUI>() == nullptr; ++f) scene.Settle(1);
  WinUI* screen = scene.Frame<WinUI>();
  ASSERT_NE(screen, nullptr);
  Object::FindObjectOfType<WinAds>()->Choose(99);  // the draw that offers the wheel
  scene.Seconds(2.5);
  SpinerController* wheel = screen->gameObject->GetComponentInChildren<SpinerController>();
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->SpinerBonus().size(), wheel->spinerItems.size());
  EXPECT_EQ(wheel->watchCount->text(), "10");
  scene.SavePng("rewards_wheel.png");
  EXPECT_TRUE(pixels::ShowsItsLabels(*scene.harness, wheel->gameObject));

  // All four stocks are read together, so a prize paid into the wrong one shows up too.
  struct Stocks {
    int coins, hints, reverts, removes;
  };
  const auto read = [] {
    return Stocks{Settings::Shuffle(), Settings::Hint(), Settings::Revert(), Settings::RemoveBlock()};
  };
  const Stocks before = read();
  scene.TapButton(screen, "Spin");
  // The wheel turns only after the video, so the wait is for the spin to begin, with a limit so
  // that a failure ends the test.
  for (int f = 0; f < 60 && !wheel->Spinning(); ++f) scene.Settle(1);
  ASSERT_TRUE(wheel->Spinning()) << "the video was watched and the wheel turns";
  EXPECT_EQ(Settings::WatchVideoCount(), 1);
  EXPECT_EQ(wheel->watchCount->text(), "9");
  const Stocks credited = read();  // the prize is paid when it is decided
  scene.Seconds(5.5);
  EXPECT_FALSE(wheel->Spinning());
  scene.SavePng("rewards_wheel_spun.png");

  // The one collected segment says what was paid, and exactly that was paid once.
  SpinerItem* landed = nullptr;
  for (const Handle<SpinerItem>& item : wheel->spinerItems)
    if (item->done->activeSelf()) landed = item.Get();
  ASSERT_NE(landed, nullptr);
  const int shown = std::stoi(landed->value->text());
  const std::string kind = landed->spinerBonus->Kind();
  const Stocks after = read();
  // A segment showing 2 of kind Coin must give differences of 2, 0, 0 and 0. RotationBlock is the
  // kind that pays hints.
  EXPECT_EQ(after.coins - before.coins, kind == "Coin" ? shown : 0);
  EXPECT_EQ(after.hints - before.hints, kind == "RotationBlock" ? shown : 0);
  EXPECT_EQ(after.reverts - before.reverts, kind == "Revert" ? shown : 0);
  EXPECT_EQ(after.removes - before.removes, kind == "RemoveBlock" ? shown : 0);
  // Nothing was added to coins or hints between the start of the turn and its stop.
  EXPECT_EQ(credited.coins, after.coins);
  EXPECT_EQ(credited.hints, after.hints);
}

TEST_F(RewardScreensTest, ClosingTheWinScreenMidSpinKeepsThePrize) {
  SceneStart start;
  start.level = 3;
  start.board = [] { return Row({0, 5, 0}, {5, 5}, 100); };
  EndScreensScene scene(start);
  scene.harness->TapWorld(scene.Views(5).front()->transform->Position());
  for (int f = 0; f < 120 && scene.Frame<WinUI>() == nullptr; ++f) scene.Settle(1);
  WinUI* screen = scene.Frame<WinUI>();
  ASSERT_NE(screen, nullptr);
  Object::FindObjectOfType<WinAds>()->Choose(99);
  scene.Seconds(2.5);
  SpinerController* wheel = screen->gameObject->GetComponentInChildren<SpinerController>();
  ASSERT_NE(wheel, nullptr);
  // The sum of the four stocks spares the test from knowing which kind of prize the segment pays.
  const int before = Settings::Shuffle() + Settings::Hint() + Settings::Revert() + Settings::RemoveBlock();
  // Spinning to a fixed angle makes the prize known in advance.
  ASSERT_TRUE(wheel->Spin(100));
  const int paid = wheel->SpinerBonus()[static_cast<size_t>(2)]->Value();  // 100 degrees: the third segment
  scene.Seconds(1.0);
  scene.TapButton(screen, "Next");
  // Together with the second before, this outlasts a whole spin, so a prize paid again at the end
  // would show in the sum.
  scene.Seconds(6.0);
  EXPECT_EQ(Settings::Shuffle() + Settings::Hint() + Settings::Revert() + Settings::RemoveBlock(), before + paid);
  EXPECT_EQ(Settings::WatchVideoCount(), 1);
}

TEST_F(RewardScreensTest, AReachedQuestStepIsFlaggedAndClaimedFromThePauseScreen) {
  SceneStart start;
  start.level = 3;
  start.pictures = true;
  // Progress 3 at level 1 is a step reached but not yet claimed.
  start.beforeLoad = [] { IPlayerPrefs::Set("Achievement_New_Adventure_Begins", QuestProgress{3, 1}); };
  EndScreensScene scene(start);
  scene.Seconds(1.0);
  GamePlayUI* play = Object::FindObjectOfType<GamePlayUI>();
  ASSERT_EQ(Shown(play, "QuestFlag").size(), 1u) << "the pause button is flagged";

  scene.TapButton(play, "Pause");
  scene.Seconds(1.0);
  scene.TapButton(scene.Top<PauseUI>(), "Quests");
  scene.Seconds(0.5);
  QuestUI* quests = scene.Top<QuestUI>();
  ASSERT_NE(quests, nullptr);
  scene.SavePng("rewards_quests.png");
  EXPECT_TRUE(pixels::ShowsItsLabels(*scene.harness, quests->gameObject));
  ASSERT_EQ(Shown(quests, "Claim").size(), 1u);
  const int coins = Settings::Shuffle();
  scene.harness->Tap(EndScreensScene::ScreenCentre(Shown(quests, "Claim").front()));
  scene.Settle(2);
  EXPECT_EQ(Settings::Shuffle(), coins + 2);
  // The claim moves Level from 1 to 2 and leaves Progress at 3. The stored text is compared as a
  // whole, so field names and their order count.
  EXPECT_EQ(IPlayerPrefs::GetString("Achievement_New_Adventure_Begins"), "{\"Progress\":3,\"Level\":2}");
  EXPECT_TRUE(Shown(quests, "Claim").empty()) << "the next step's target is not reached";

  scene.TapButton(quests, "Close");
  // The quests must have left the stack before the next line looks for the pause screen on top.
  scene.Settle(2);
  scene.TapButton(scene.Top<PauseUI>(), "Close");
  scene.Seconds(1.5);
  EXPECT_TRUE(Shown(play, "QuestFlag").empty());
}
