// Quests on a real store: the stored record and its key, cumulative and best-value reports,
// steps reached and passed, the claim as one operation, finished quests and records that are
// not ours, and the tracker that feeds the authored quests from the game's events.
#include <gtest/gtest.h>

#include <limits>

#include "RewardsFixture.h"
#include "core/EventDispatcher.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "rewards/QuestData.h"
#include "rewards/QuestView.h"
#include "support/TestHarness.h"

namespace {

using namespace rewards_test;
using Zelto::Settings;

// A quest with steps of these targets, each paying 2 coins; counting cumulative or best-value.
QuestData Quest(QuestName name, bool isAdd, const std::vector<int32_t>& targets) {
  QuestData quest;
  quest.Name = name;
  quest.IsAdd = isAdd;
  for (int32_t needed : targets) {
    QuestInfo step;
    step.Needed = needed;
    auto coins = std::make_shared<CoinRewardInfo>();
    coins->count = 2;
    step.RewardInfo.push_back(coins);
    quest.Info.push_back(std::move(step));
  }
  return quest;
}

using QuestTest = RewardsTest;

}  // namespace

TEST_F(QuestTest, TheFirstReadStoresAFreshRecordUnderTheQuestsKey) {
  QuestData quest = Quest(QuestName::Greed_Is_Good, true, {10});
  EXPECT_EQ(quest.Key(), "Achievement_Greed_Is_Good");
  EXPECT_FALSE(IPlayerPrefs::HasKey(quest.Key()));
  EXPECT_EQ(quest.Progress(), 0);
  EXPECT_EQ(IPlayerPrefs::GetString(quest.Key()), "{\"Progress\":0,\"Level\":1}");
  EXPECT_EQ(QuestProgress{}.Level, 1);
  EXPECT_EQ(QuestNameText(QuestName::HERO_UpgradeLevel_1), "HERO_UpgradeLevel_1");
  EXPECT_EQ(static_cast<int>(QuestName::COMBAT_TEMP), 116);
  EXPECT_EQ(QuestNameText(static_cast<QuestName>(50)), "50");
}

TEST_F(QuestTest, ReportsAddUpOrKeepTheBest) {
  int changes = 0;
  QuestData total = Quest(QuestName::New_Adventure_Begins, true, {10});
  total.OnProgressChanged = [&changes] { ++changes; };
  total.AddProgress(3);
  total.AddProgress(2);
  EXPECT_EQ(total.Progress(), 5);

  QuestData best = Quest(QuestName::High_Score, false, {10});
  best.OnProgressChanged = [&changes] { ++changes; };
  best.AddProgress(7);
  best.AddProgress(5);
  EXPECT_EQ(best.Progress(), 7);
  best.AddProgress(9);
  EXPECT_EQ(best.Progress(), 9);
  EXPECT_EQ(changes, 5);  // also for the report that changed nothing

  // Cumulative progress stops at the largest count instead of wrapping round.
  total.AddProgress(std::numeric_limits<int32_t>::max());
  total.AddProgress(1);
  EXPECT_EQ(total.Progress(), std::numeric_limits<int32_t>::max());
}

TEST_F(QuestTest, ProgressCarriesOverIntoTheNextStep) {
  QuestData quest = Quest(QuestName::The_Collector, true, {10, 50});
  quest.AddProgress(9);
  EXPECT_FALSE(quest.CanClaim());
  quest.AddProgress(3);  // reached and passed
  EXPECT_TRUE(quest.CanClaim());
  ASSERT_TRUE(quest.Claim());
  EXPECT_EQ(Settings::Shuffle(), 5);
  EXPECT_EQ(quest.Level(), 2);
  EXPECT_EQ(quest.Progress(), 12);
  EXPECT_FALSE(quest.CanClaim());
  EXPECT_FALSE(quest.Claim());  // a second press pays nothing
  EXPECT_EQ(Settings::Shuffle(), 5);
  quest.AddProgress(38);
  EXPECT_TRUE(quest.Claim());
  EXPECT_TRUE(quest.Done());

  quest.ResetProgress();
  EXPECT_EQ(IPlayerPrefs::GetString(quest.Key()), "{\"Progress\":0,\"Level\":1}");
}

TEST_F(QuestTest, AFinishedQuestOrOneWithoutStepsPaysNothingWithAWarning) {
  QuestData finished = Quest(QuestName::Boss_Rush, true, {1, 2});
  IPlayerPrefs::Set(finished.Key(), QuestProgress{5, 3});
  QuestData empty = Quest(QuestName::Barbarian, true, {});
  ScopedLogCapture log;
  int changes = 0;
  finished.OnProgressChanged = [&changes] { ++changes; };
  for (QuestData* quest : {&finished, &empty}) {
    EXPECT_TRUE(quest->Done());
    EXPECT_FALSE(quest->CanClaim());
    EXPECT_FALSE(quest->GetReward(1));
    EXPECT_FALSE(quest->Claim());
  }
  finished.AddProgress(4);
  EXPECT_EQ(finished.Progress(), 5);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Settings::Shuffle(), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 4u);  // CanClaim and GetReward, each quest
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(QuestTest, ARecordThatIsNotOursIsKeptAndNeverOverwritten) {
  QuestData quest = Quest(QuestName::Treasure_Hunter, true, {1});
  IPlayerPrefs::SetString(quest.Key(), "{\"Progress\":\"many\"");
  ScopedLogCapture log;
  quest.AddProgress(5);
  quest.UpLevel();
  quest.ResetProgress();
  EXPECT_FALSE(quest.Claim());
  EXPECT_EQ(quest.Progress(), 0);
  EXPECT_EQ(IPlayerPrefs::GetString(quest.Key()), "{\"Progress\":\"many\"");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(Settings::Shuffle(), 3);
}

TEST_F(QuestTest, TheTrackerFeedsTheAuthoredQuestsFromTheGamesEvents) {
  Resources::UnregisterAll();
  Resources::RegisterAsset<QuestResource>(QuestResource::AssetName, [] {
    return QuestResource::Load(std::string(TESSERA_SOURCE_ASSETS) + "/Quests.json");
  });
  {
    TestHarness harness;
    GameObject::Create("Quests")->AddComponent<QuestTracker>();
    harness.Step();
    QuestResource* quests = QuestResource::Instance();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->Find(QuestName::Other_Login)->Progress(), 1);

    // Three wins, the level flow having recorded each before it announces it.
    for (int level = 0; level < 3; ++level) {
      Settings::SetReview(level, 2);
      Settings::SetLevelMax(level + 1);
      EventDispatcher::Instance().Dispatch(EventKey::MANAGER_WIN);
    }
    EventDispatcher::Instance().Dispatch(EventKey::ON_HINT);
    EventDispatcher::Instance().Dispatch(EventKey::ON_REVERT);
    EXPECT_EQ(quests->Find(QuestName::New_Adventure_Begins)->Progress(), 3);
    EXPECT_EQ(quests->Find(QuestName::High_Score)->Progress(), 3);
    EXPECT_EQ(quests->Find(QuestName::The_Collector)->Progress(), 6);
    EXPECT_EQ(quests->Find(QuestName::Power_Overwhelming)->Progress(), 2);
    EXPECT_TRUE(quests->AnyClaimable());

    // A run later the same day counts no second day; the next day does.
    GameObject::Create("Again")->AddComponent<QuestTracker>();
    harness.Step();
    EXPECT_EQ(quests->Find(QuestName::Other_Login)->Progress(), 1);
    At(24);
    GameObject::Create("Tomorrow")->AddComponent<QuestTracker>();
    harness.Step();
    EXPECT_EQ(quests->Find(QuestName::Other_Login)->Progress(), 2);
  }
  Resources::UnregisterAll();
}

// Star values come from the store, which may hold anything: their sum is pinned at the bound of
// the stored counts, never wrapped (the debug build would stop on the overflow).
TEST_F(QuestTest, TheCollectorsStarsSaturateOverHugeStoredValues) {
  Resources::UnregisterAll();
  Resources::RegisterAsset<QuestResource>(QuestResource::AssetName, [] {
    return QuestResource::Load(std::string(TESSERA_SOURCE_ASSETS) + "/Quests.json");
  });
  {
    ReviewData review;
    review.SetItem(0, std::numeric_limits<int32_t>::max());
    review.SetItem(1, 3);
    review.SetItem(2, std::numeric_limits<int32_t>::min());  // counts nothing, takes nothing away
    review.SetItem(3, std::numeric_limits<int32_t>::max());
    Settings::SetReview(review);
    TestHarness harness;
    GameObject::Create("Quests")->AddComponent<QuestTracker>();
    harness.Step();
    QuestResource* quests = QuestResource::Instance();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->Find(QuestName::The_Collector)->Progress(), Settings::MaxCount);
  }
  Resources::UnregisterAll();
}
