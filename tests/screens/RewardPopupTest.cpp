// The reward pool: the authored list read with its bad entries skipped, and a chest opened on an
// empty pool granting nothing and keeping the stars.
#include <gtest/gtest.h>

#include "EndScreensScene.h"
#include "core/AssetPath.h"
#include "platform/ui/Text.h"
#include "screens/RewardData.h"
#include "screens/RewardItem.h"
#include "screens/RewardPopup.h"

namespace {

using namespace end_screens;
using Zelto::Settings;

TEST(RewardPopupTest, ThePoolReadsTheThreeKindsAndSkipsWhatIsNotAReward) {
  ScopedLogCapture log;
  const auto pool = RewardData::ParsePool(R"([
    {"kind": "Hint", "count": 2, "icon": "Icon/Hint"},
    {"kind": "Revert", "count": 1},
    {"kind": "Shuffle", "count": 3, "badge": "Button/RoundBlue"},
    {"kind": "Coins", "count": 1},
    {"kind": "Hint", "count": 0},
    {"kind": "Hint", "count": "2"},
    7
  ])");
  // Good entries keep their authored order, and a bad one leaves no gap: three of seven remain.
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_STREQ(pool[0]->Kind(), "Hint");
  EXPECT_EQ(pool[0]->count, 2);
  EXPECT_EQ(pool[0]->icon, "Icon/Hint");
  EXPECT_STREQ(pool[1]->Kind(), "Revert");
  EXPECT_STREQ(pool[2]->Kind(), "Shuffle");
  EXPECT_EQ(pool[2]->badge, "Button/RoundBlue");
  // One warning for each skipped entry: the unknown kind, the count of zero, the count given as
  // text, and the bare number.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4u);

  // A root that is not a list, or text that does not parse, costs the whole pool: the result is
  // empty and one error is logged, where a bad entry only warns.
  EXPECT_TRUE(RewardData::ParsePool("{\"kind\": \"Hint\"}").empty());
  EXPECT_TRUE(RewardData::ParsePool("not json").empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  // The shipped pool is all rewards.
  ScopedLogCapture shipped;
  // A skipped entry would leave a warning, so an empty log shows that every shipped entry was
  // accepted.
  EXPECT_GE(RewardData::LoadPool(AssetPath("RewardPool.json")).size(), 3u);
  EXPECT_EQ(shipped.Lines().size(), 0u);
}

TEST(RewardPopupTest, AnEmptyPoolOpensTheChestWithNothingAndOneWarning) {
  SceneStart start;
  start.beforeLoad = [] { Settings::SetWinReward(17); };
  EndScreensScene scene(start);
  RewardPopup* popup = scene.Stack()->Show<RewardPopup>();
  ASSERT_NE(popup, nullptr);
  // Emptied before the tap on Open, because that is when the rewards are drawn.
  popup->rewardDatas.clear();
  // The sum of all three stocks, so that a grant of whichever kind would show.
  const int stocks = Settings::Hint() + Settings::Revert() + Settings::Shuffle();
  // Drops what the scene logged while loading; the check below compares the complete list of
  // warnings.
  scene.harness->log().Clear();
  scene.TapButton(popup, "Open");
  scene.Settle(2);
  EXPECT_TRUE(popup->Opened());
  EXPECT_TRUE(popup->items.empty());
  EXPECT_EQ(scene.harness->log().Texts(LogLevel::Warning),
            (std::vector<std::string>{"RewardPopup: the reward pool is empty; the chest opens with no rewards"}));
  EXPECT_EQ(Settings::Hint() + Settings::Revert() + Settings::Shuffle(), stocks);
  EXPECT_EQ(Settings::WinReward(), 17) << "nothing granted, nothing taken";
  // Collect must close the popup even when there is no row to collect.
  scene.TapButton(popup, "Collect");
  scene.Settle(3);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
}

TEST(RewardPopupTest, TheSameRewardDrawnAgainIsOneRowWithTheSum) {
  SceneStart start;
  start.beforeLoad = [] { Settings::SetWinReward(15); };
  EndScreensScene scene(start);
  RewardPopup* popup = scene.Stack()->Show<RewardPopup>();
  ASSERT_NE(popup, nullptr);
  // A pool of one: every draw is the same reward.
  popup->rewardDatas = RewardData::ParsePool(R"([{"kind": "Hint", "count": 2, "icon": "Icon/Hint"}])");
  const int before = Settings::Hint();
  scene.TapButton(popup, "Open");
  scene.Settle(2);
  // The number of draws is not fixed, so it is worked out from the stock: each draw adds 2 hints.
  // Three draws, for example, raise the stock by 6, giving drawn = 3 and a single row reading
  // "+6".
  const int drawn = (Settings::Hint() - before) / 2;
  ASSERT_GE(drawn, 1);
  ASSERT_EQ(popup->items.size(), 1u);
  const RewardItem* row = popup->items.front()->GetComponent<RewardItem>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->label->text(), "+" + std::to_string(2 * drawn));
}

}  // namespace
