// The win screen on the real main scene: the star row and its flights into the chest, the meter,
// the coin count-up, the rating branch, and closing into the reward chest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EndScreensScene.h"
#include "core/EventDispatcher.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/TimeCountDown.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/CoinWinUI.h"
#include "screens/ItemCollect.h"
#include "screens/Review.h"
#include "screens/RewardPopup.h"
#include "screens/StarBonusEffect.h"
#include "screens/WinAds.h"
#include "screens/WinEffect.h"
#include "screens/WinUI.h"

namespace {

using namespace end_screens;
using Zelto::Settings;

constexpr int WinningFace = 5;

// Level 3 with two tiles of one face in the tray and the third on the board: one tap wins.
SceneStart OneTapFromWin(float clock, std::function<void()> before = {}) {
  SceneStart start;
  start.level = 3;
  start.board = [clock] { return Row({0, WinningFace, 0}, {WinningFace, WinningFace}, clock); };
  start.beforeLoad = std::move(before);
  return start;
}

// What the win screen shows, frame by frame, from the frame it opened.
struct Timeline {
  std::vector<double> starsLit;     // seconds at which each star slot began to light
  std::vector<double> starFlights;  // seconds at which a star left for the chest
  std::vector<std::string> meter;   // every meter text shown, in order
  std::vector<std::string> coins;   // every coin counter value shown, in order
  double coinBurst = -1;            // seconds at which the first coin appeared
};

Timeline Watch(EndScreensScene& scene, WinUI* screen, double seconds) {
  Timeline t;
  const Handle<WinUI> alive(screen);
  Review* row = screen->review.Get();
  UI::Text* coinLabel = EndScreensScene::Find(screen->gameObject, "Coins")
                            ->transform->Find("Value")
                            ->gameObject->GetComponent<UI::Text>();
  std::vector<bool> lit(row->stars.size(), false);
  std::vector<Handle<ItemCollect>> seen;
  const int frames = static_cast<int>(seconds * 60);
  for (int f = 0; f <= frames && alive; ++f) {
    const double now = f / 60.0;
    for (size_t i = 0; i < lit.size(); ++i) {
      if (!lit[i] && row->stars[i]->color().a > 0) {
        lit[i] = true;
        t.starsLit.push_back(now);
      }
    }
    for (const Handle<ItemCollect>& h : Collector::Instance()->itemCollects) {
      if (std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
      seen.push_back(h);
      if (h->canvas->sortingOrder() == Review::FlightOrder) t.starFlights.push_back(now);
      if (h->canvas->sortingOrder() == CoinWinUI::FlightOrder && t.coinBurst < 0) t.coinBurst = now;
    }
    const std::string meter = screen->processText->text();
    if (t.meter.empty() || t.meter.back() != meter) t.meter.push_back(meter);
    if (t.coins.empty() || t.coins.back() != coinLabel->text()) t.coins.push_back(coinLabel->text());
    scene.Settle(1);
  }
  return t;
}

// Taps the last tile and steps until the win screen has opened (its first frame).
WinUI* WinByTap(EndScreensScene& scene) {
  scene.harness->TapWorld(scene.Views(WinningFace).front()->transform->Position());
  for (int f = 0; f < 120; ++f) {
    scene.Settle(1);
    if (WinUI* screen = scene.Frame<WinUI>()) return screen;
  }
  return nullptr;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  // One frame for the screen's start, one for the routine's resume.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 2.5 / 60) << what << " " << i;
}

TEST(WinUITest, ThreeNewStarsLightUpAndFlyIntoTheChestWhileTheCoinsStayTrue) {
  EndScreensScene scene(OneTapFromWin(100, [] {
    Settings::SetWinReward(5);
    Settings::SetShuffle(250);  // a stock above the win bonus: the whole count-up is on show
  }));
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Settings::CurrentLevel(), 4);
  EXPECT_EQ(screen->levelText->text(), "LEVEL 4");
  EXPECT_EQ(scene.Sub()->StarOffset(), 3);
  EXPECT_GT(Object::FindObjectOfType<ParticleBurst>()->AliveCount(), 0) << "the win burst is in the air";

  const Timeline t = Watch(scene, screen, 3.0);
  ExpectNear(t.starsLit, {0.5, 1.0, 1.5}, "star lit");
  ExpectNear(t.starFlights, {0.7, 0.9, 1.1}, "star flight");
  EXPECT_EQ(t.meter, (std::vector<std::string>{"5/15", "6/15", "7/15", "8/15"}));
  EXPECT_EQ(Settings::WinReward(), 8);
  // A win credits no coins: the counter shows the balance throughout and no coin flies.
  EXPECT_EQ(t.coins, (std::vector<std::string>{std::to_string(Settings::Shuffle())}));
  EXPECT_LT(t.coinBurst, 0);
  EXPECT_TRUE(Collector::Instance()->itemCollects.empty());
}

// A store holding the largest int as the level and the star meter: the gameplay screen, the win
// and the win screen count on from the clamped values instead of past the end of an int.
TEST(WinUITest, AWinAtTheEdgeOfTheStoredRangesStaysInRange) {
  EndScreensScene scene(OneTapFromWin(100, [] {
    IPlayerPrefs::SetInt(Settings::CURRENT_LEVEL, INT32_MAX);
    IPlayerPrefs::SetInt(Settings::WIN_REWARD, INT32_MAX);
    IPlayerPrefs::SetInt(Settings::LEVEL_MAX, INT32_MAX);
  }));
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  Watch(scene, screen, 2.0);
  EXPECT_EQ(Settings::CurrentLevel(), Settings::MaxLevel);
  EXPECT_LE(IPlayerPrefs::GetInt(Settings::CURRENT_LEVEL), Settings::MaxLevel + 1);
  EXPECT_EQ(Settings::WinReward(), Settings::MaxCount);
  EXPECT_LE(IPlayerPrefs::GetInt(Settings::WIN_REWARD), Settings::MaxCount + 3);
}

TEST(WinUITest, CoinsTheWheelCreditedFlyFromTheBalanceBeforeThemToTheBalance) {
  EndScreensScene scene(OneTapFromWin(100, [] { Settings::SetShuffle(40); }));
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  scene.Seconds(2.5);
  struct Case {
    int prize;  // coins credited, then announced
    int items;  // coins that fly
  };
  //  prize  items
  const Case cases[] = {{3, 3}, {25, 2}, {150, 15}};
  for (const Case& c : cases) {
    const int before = Settings::Shuffle();
    Settings::AddShuffle(c.prize);
    EventDispatcher::Instance().Dispatch(EventKey::COIN_CHANGED_SPINER, Payload(c.prize));
    EXPECT_EQ(CoinWinUI::ItemCount(c.prize), c.items);
    const Timeline t = Watch(scene, screen, 2.0);
    ASSERT_GE(t.coins.size(), 2u) << c.prize;
    EXPECT_EQ(t.coins.front(), std::to_string(before)) << c.prize;
    EXPECT_EQ(t.coins.back(), std::to_string(before + c.prize)) << c.prize;
    for (size_t i = 1; i < t.coins.size(); ++i) EXPECT_GT(std::stoi(t.coins[i]), std::stoi(t.coins[i - 1]));
    EXPECT_TRUE(Collector::Instance()->itemCollects.empty());
  }
}

TEST(WinUITest, AWinWithFewerStarsThanBeforeFliesNothingAndShowsTheStoredStars) {
  EndScreensScene scene(OneTapFromWin(50, [] {
    Settings::SetWinReward(5);
    Settings::SetReview(3, 3);
  }));
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(scene.Sub()->StarOffset(), 0);
  const Timeline t = Watch(scene, screen, 3.0);
  EXPECT_EQ(t.starsLit.size(), 3u) << "the row shows the stored three stars, not this win's two";
  EXPECT_TRUE(t.starFlights.empty());
  EXPECT_EQ(t.meter, (std::vector<std::string>{"5/15"}));
  EXPECT_EQ(Settings::WinReward(), 5);
}

TEST(WinUITest, TheRatingRequestWaitsForTheStarsAndTheMeterAndComesAfterNext) {
  // Winning level 14 makes the current level 15, a multiple of the screen's rate of 15.
  SceneStart start = OneTapFromWin(100, [] { Settings::SetWinReward(5); });
  start.level = 14;
  EndScreensScene scene(start);
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->levelRate, 15);
  const Timeline t = Watch(scene, screen, 4.0);
  EXPECT_EQ(scene.Stack()->FrameCount(), 1) << "nothing covers the stars";
  EXPECT_EQ(t.starFlights.size(), 3u) << "the stars fly to the chest as on any win";
  ASSERT_FALSE(t.meter.empty());
  EXPECT_EQ(t.meter.back(), "8/15");

  // Not due: every other level, once rated, or while the rating timer runs.
  TimeCountDown& timer = *scene.game()->timeCountRate;
  //  level  rated  timer reset  due
  const struct {
    int level;
    bool rated;
    bool timerReset;
    bool due;
  } cases[] = {{15, false, false, true},  {30, false, false, true}, {0, false, false, false}, {5, false, false, false},
               {16, false, false, false}, {15, true, false, false}, {15, false, true, false}};
  for (const auto& c : cases) {
    Settings::SetCurrentLevel(c.level);
    Settings::SetRated(c.rated);
    if (c.timerReset)
      timer.Reset();
    else
      timer.Clear();
    EXPECT_EQ(screen->RatingDue(), c.due) << "level " << c.level << " rated " << c.rated << " reset " << c.timerReset;
  }

  // The request of this win, asked once the player moves on.
  Settings::SetCurrentLevel(15);
  Settings::SetRated(false);
  timer.Clear();
  scene.TapButton(screen, "Next");
  scene.Seconds(0.5);
  ASSERT_NE(scene.Stack()->Current(), nullptr);
  EXPECT_EQ(scene.Stack()->Current()->gameObject->name, "RateMePopup(Clone)") << "asked once the player moves on";
  EXPECT_EQ(scene.Stack()->FrameCount(), 1);
}

TEST(WinUITest, AFullMeterShakesTheChestAndClosingOpensTheRewardChest) {
  SceneStart start = OneTapFromWin(50, [] { Settings::SetWinReward(14); });
  EndScreensScene scene(start);
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(scene.Sub()->StarOffset(), 2);
  const Handle<Transform> chest(screen->rewardIcon.Get());
  const Timeline t = Watch(scene, screen, 2.5);
  EXPECT_EQ(t.meter, (std::vector<std::string>{"14/15", "15/15", "16/15"}));
  EXPECT_NE(chest->LocalEulerAngles().z, 0.0f) << "the full chest keeps shaking";

  scene.TapButton(screen, "Next");
  scene.Settle(2);
  EXPECT_EQ(scene.Stack()->FrameCount(), 1);
  RewardPopup* popup = scene.Top<RewardPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(scene.Sub()->StarOffset(), 0);
  EXPECT_FALSE(chest) << "the win screen is gone, and its chest's endless shake with it";

  // The chest's first press grants one to three rewards and keeps the stars above the threshold.
  const int before = Settings::Hint() + Settings::Revert() + Settings::Shuffle();
  scene.TapButton(popup, "Open");
  scene.Settle(2);
  ASSERT_TRUE(popup->Opened());
  EXPECT_GE(popup->items.size(), 1u);
  EXPECT_LE(popup->items.size(), 3u);
  int granted = 0;
  for (const auto& row : popup->items) {
    const std::string amount = EndScreensScene::Find(row.Get(), "Amount")->GetComponent<UI::Text>()->text();
    granted += std::stoi(amount.substr(1));
  }
  EXPECT_EQ(Settings::Hint() + Settings::Revert() + Settings::Shuffle(), before + granted);
  EXPECT_EQ(Settings::WinReward(), 1);

  // The second press closes it a frame later; nothing more is granted.
  const Handle<RewardPopup> open(popup);
  scene.TapButton(popup, "Collect");
  scene.Settle(3);
  EXPECT_FALSE(open);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_EQ(Settings::Hint() + Settings::Revert() + Settings::Shuffle(), before + granted);
}

TEST(WinUITest, ClosingBelowTheThresholdOpensNothingAndLaterArrivalsLeaveTheClosedScreenAlone) {
  EndScreensScene scene(OneTapFromWin(100, [] { Settings::SetWinReward(2); }));
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  scene.Seconds(0.75);  // the first star is on its way
  ASSERT_FALSE(Collector::Instance()->itemCollects.empty());
  scene.TapButton(screen, "Next");
  scene.Seconds(3);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_EQ(scene.Sub()->StarOffset(), 0);
  EXPECT_EQ(Settings::WinReward(), 5);
  EXPECT_EQ(scene.harness->log().Count(LogLevel::Error), 0u);
  EXPECT_TRUE(Collector::Instance()->itemCollects.empty());
  EXPECT_EQ(Collector::Instance()->HandlerCount(), 0) << "the closed screen's handlers are dropped";
}

TEST(WinUITest, TheLowerSlotOffersTheWheelForDrawsAbove50Only) {
  EndScreensScene scene(OneTapFromWin(100));
  WinUI* screen = WinByTap(scene);
  ASSERT_NE(screen, nullptr);
  WinAds* ads = screen->GetComponent<WinAds>();
  ASSERT_NE(ads, nullptr);
  GameObject* wheel = ads->spiner.Get();
  GameObject* advert = ads->nativeAds.Get();
  //  draw  wheel shown
  const struct {
    int draw;
    bool wheel;
  } cases[] = {{0, false}, {50, false}, {51, true}, {99, true}};
  for (const auto& c : cases) {
    ads->Choose(c.draw);
    EXPECT_EQ(wheel->activeSelf(), c.wheel) << c.draw;
    EXPECT_FALSE(advert->activeSelf()) << "the advert panel hides itself, draw " << c.draw;
  }
}

TEST(WinUITest, AStarBonusPutsTheEffectBesideTheTile) {
  EndScreensScene scene(OneTapFromWin(100));
  GameObject* effect = GameObject::Create("Sparkle");
  effect->SetActive(false);
  GameObject* host = GameObject::Create("StarBonus");
  host->AddComponent<StarBonusEffect>()->effect = effect;
  SquareView* tile = scene.Views(WinningFace).front();
  EventDispatcher::Instance().Dispatch(EventKey::STAR_BONUS, Payload(tile));
  GameObject* made = GameObject::Find("Sparkle(Clone)");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->activeSelf());
  const Vector3 beside = tile->transform->Position() + Vector3{StarBonusEffect::OffsetX, 0, 0};
  EXPECT_EQ(made->transform->Position(), beside);
  // Switched off, it no longer listens.
  host->SetActive(false);
  EventDispatcher::Instance().Dispatch(EventKey::STAR_BONUS, Payload(tile));
  int clones = 0;
  for (const Transform* t : Object::FindObjectsOfType<Transform>()) clones += t->gameObject->name == "Sparkle(Clone)";
  EXPECT_EQ(clones, 1);
}

}  // namespace
