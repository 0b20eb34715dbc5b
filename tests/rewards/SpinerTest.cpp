// The prize wheel on the headless engine with a real store: which segment an angle lands on,
// what each prize credits, the Spin button and its daily count, a spin decided, credited and
// turned on real time, and authored data the wheel cannot show.
#include <gtest/gtest.h>

#include <string>

#include "RewardsFixture.h"
#include "core/EventDispatcher.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewards.h"
#include "rewards/SpinerController.h"
#include "support/TestHarness.h"

namespace {

using namespace rewards_test;
using Zelto::Settings;

// Eight 45-degree segments: a coin prize of 150 on the second (45..90), one coin on the rest.
std::string EightSegments(int count = 8) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    const int value = i == 1 ? 150 : 1;
    list += (i ? "," : "") + std::string("{\"kind\":\"Coin\",\"value\":") + std::to_string(value) +
            ",\"angleMax\":" + std::to_string(45 * i) + ",\"angleMin\":" + std::to_string(45 * (i + 1)) + "}";
  }
  return "{\"spinerBonusGroups\":[{\"spinerBonus\":[" + list + "]}]}";
}

// Counts COIN_CHANGED_SPINER and keeps its last payload.
struct CoinListener {
  int calls = 0;
  int last = 0;
  void OnCoins(const Payload& data) {
    ++calls;
    if (const int* coins = std::any_cast<int>(&data)) last = *coins;
  }
};

class SpinerTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    Resources::UnregisterAll();
    Calendar();
  }
  void TearDown() override {
    harness.reset();
    Time::timeScale = 1;
    Resources::UnregisterAll();
    RewardsTest::TearDown();
  }

  static void Calendar() {
    Resources::RegisterAsset<DailyRewards>(DailyRewards::AssetName, [] {
      return DailyRewards::Parse(R"({"dailyRewards":[{"kind":"Coin","coin":1},{"kind":"Coin","coin":2}]})");
    });
  }
  static void Prizes(const std::string& json) {
    Resources::RegisterAsset<SpinerResource>(SpinerResource::AssetName, [json] { return SpinerResource::Parse(json); });
  }

  // A wheel of eight segment views, started by one frame.
  void Build() {
    GameObject* root = GameObject::CreateUI("Wheel");
    root->SetActive(false);
    wheel = root->AddComponent<SpinerController>();
    GameObject* face = GameObject::CreateUI("Face", root->transform);
    wheel->main = face->transform;
    button = GameObject::CreateUI("Spin", root->transform);
    wheel->button = button;
    wheel->watchCount = label = GameObject::CreateUI("Left", root->transform)->AddComponent<UI::Text>();
    for (int i = 0; i < 8; ++i) {
      GameObject* segment = GameObject::CreateUI("Segment", face->transform);
      auto* item = segment->AddComponent<SpinerItem>();
      item->value = GameObject::CreateUI("Value", segment->transform)->AddComponent<UI::Text>();
      item->done = GameObject::CreateUI("Done", segment->transform);
      item->main = GameObject::CreateUI("Main", segment->transform);
      wheel->spinerItems.emplace_back(item);
      items.push_back(item);
    }
    root->SetActive(true);
    harness->Step();
  }

  std::unique_ptr<TestHarness> harness = std::make_unique<TestHarness>();
  SpinerController* wheel = nullptr;
  GameObject* button = nullptr;
  UI::Text* label = nullptr;
  std::vector<SpinerItem*> items;
};

}  // namespace

TEST(SpinerBonusGroupTest, AnAngleLandsOnTheFirstSegmentWhoseRangeHoldsIt) {
  SpinerBonusGroup group;
  const auto segment = [](int upper, int lower) {
    auto bonus = std::make_shared<RevertBonus>();
    bonus->angleMin = upper;
    bonus->angleMax = lower;
    return bonus;
  };
  group.spinerBonus = {segment(45, 0), segment(90, 30)};
  struct Case {
    int angle;
    int index;  // -1: no segment
  };
  //  angle  segment
  const Case cases[] = {{0, 0}, {30, 0}, {45, 0}, {46, 1}, {90, 1}, {91, -1}, {-1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(group.IndexOf(c.angle), c.index) << c.angle;
    EXPECT_EQ(group.GetSpinerBonus(c.angle),
              c.index < 0 ? nullptr : group.spinerBonus[static_cast<size_t>(c.index)].get());
  }
  // The larger bound belongs in angleMin: a segment written the other way round holds nothing.
  group.spinerBonus = {segment(0, 45)};
  EXPECT_EQ(group.GetSpinerBonus(30), nullptr);
}

TEST_F(SpinerTest, EachPrizeCreditsExactlyTheAmountItShows) {
  std::shared_ptr<SpinerResource> prizes = SpinerResource::Parse(R"({"spinerBonusGroups":[{"spinerBonus":[
      {"kind":"Coin","value":150,"angleMin":90,"angleMax":0},
      {"kind":"Revert","value":2,"angleMin":180,"angleMax":91},
      {"kind":"RotationBlock","value":3,"angleMin":270,"angleMax":181},
      {"kind":"RemoveBlock","value":2,"angleMin":359,"angleMax":271}]}]})");
  ASSERT_NE(prizes, nullptr);
  const auto& set = prizes->spinerBonusGroups.at(0).spinerBonus;
  ASSERT_EQ(set.size(), 4u);
  struct Case {
    int (*stock)();
    int before;
    int shown;
  };
  //  stock                  before  shown
  const Case cases[] = {
      {Settings::Shuffle, 3, 150}, {Settings::Revert, 3, 2}, {Settings::Hint, 3, 3}, {Settings::RemoveBlock, 0, 2}};
  for (size_t i = 0; i < set.size(); ++i) {
    EXPECT_EQ(set[i]->Value(), cases[i].shown) << set[i]->Kind();
    set[i]->Get();
    EXPECT_EQ(cases[i].stock(), cases[i].before + cases[i].shown) << set[i]->Kind();
  }
}

TEST_F(SpinerTest, TheButtonAndTheLabelFollowTheVideosLeftToday) {
  Prizes(EightSegments());
  Build();
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(label->text(), "10");
  EXPECT_EQ(items[1]->spinerBonus->Value(), 150);
  ASSERT_NE(items[1]->value.Get(), nullptr);
  EXPECT_EQ(items[1]->value->text(), "150");

  Settings::SetWatchVideoCount(10);
  wheel->Initialize();
  EXPECT_EQ(label->text(), "0");
  EXPECT_FALSE(wheel->Spin(90));
  EXPECT_EQ(Settings::Shuffle(), 3);

  // The next calendar period starts the count over.
  At(24);
  EXPECT_EQ(SpinerController::VideosLeft(), 10);
  EXPECT_EQ(Settings::WatchVideoCount(), 0);
}

TEST_F(SpinerTest, ASpinCreditsAtOnceThenTurnsFiveRealSecondsAndAnnouncesTheCoinsOnce) {
  Prizes(EightSegments());
  Build();
  CoinListener coins;
  EventDispatcher::Instance().AddListener(EventKey::COIN_CHANGED_SPINER,
                                          EventCallback::Of<&CoinListener::OnCoins>(&coins));
  Time::timeScale = 0;  // a paused game: the wheel runs on real time

  ASSERT_TRUE(wheel->Spin(90));
  EXPECT_EQ(Settings::Shuffle(), 153);  // credited when decided
  EXPECT_EQ(Settings::WatchVideoCount(), 1);
  EXPECT_EQ(label->text(), "9");
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(wheel->Spin(10));  // one spin at a time
  EXPECT_EQ(Settings::Shuffle(), 153);

  harness->StepSeconds(4.9);
  EXPECT_EQ(coins.calls, 0);
  EXPECT_FALSE(items[1]->done->activeSelf());
  harness->StepSeconds(0.2);
  EXPECT_EQ(coins.calls, 1);
  EXPECT_EQ(coins.last, 150);
  // 2430 degrees of travel, which leaves the face at -90 modulo a full turn.
  EXPECT_FLOAT_EQ(wheel->main->LocalRotationZ(), 270.0f);
  EXPECT_TRUE(items[1]->done->activeSelf());
  EXPECT_FALSE(items[1]->main->activeSelf());
  EXPECT_TRUE(button->activeSelf());
  harness->StepSeconds(1);
  EXPECT_EQ(coins.calls, 1);
  EXPECT_EQ(Settings::Shuffle(), 153);
  EventDispatcher::Instance().RemoveListener(EventKey::COIN_CHANGED_SPINER,
                                             EventCallback::Of<&CoinListener::OnCoins>(&coins));
}

TEST_F(SpinerTest, RunSpinsOnlyAfterTheVideoWasWatched) {
  Prizes(EightSegments());
  Build();
  static std::function<void()> pending;
  wheel->playVideo = [](std::function<void()> watched) { pending = std::move(watched); };
  wheel->Run();
  EXPECT_EQ(Settings::WatchVideoCount(), 0);
  ASSERT_TRUE(pending);
  pending();
  pending = nullptr;
  EXPECT_EQ(Settings::WatchVideoCount(), 1);
  EXPECT_TRUE(wheel->Spinning());
  EXPECT_GT(Settings::Shuffle(), 3);
}

TEST_F(SpinerTest, PrizesTheWheelCannotShowKeepItHiddenWithOneErrorLine) {
  struct Case {
    const char* what;
    std::string json;  // empty: no asset at all
  };
  const Case cases[] = {
      {"missing asset", ""},
      {"no prize sets", R"({"spinerBonusGroups":[]})"},
      {"a set shorter than the wheel", EightSegments(5)},
  };
  for (const Case& c : cases) {
    Resources::UnregisterAll();
    Calendar();
    if (!c.json.empty()) Prizes(c.json);
    harness.reset();
    harness = std::make_unique<TestHarness>();
    Build();
    EXPECT_FALSE(wheel->gameObject->activeSelf()) << c.what;
    EXPECT_EQ(harness->log().Count(LogLevel::Error), 1u) << c.what;
    items.clear();
  }
}
