// The calendar's screen pieces: the list of rewards with the countdown to the next period, and
// one row per reward with its day, amount, picture, claim button and tick.
#pragma once

#include <memory>

#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "rewards/View.h"

class DailyReward;
class GameObject;
namespace UI {
class Image;
class Text;
}  // namespace UI

class DailyRewardView final : public View {
 public:
  Handle<UI::Text> text;  // the countdown to the next period, "hh:mm:ss"

  DailyRewardView() { wantsFrameCalls = true; }
  DailyRewardView(const DailyRewardView& other) = default;

  // The calendar's rewards in order; none when there is no calendar.
  std::optional<std::vector<Payload>> GetData() override;

 protected:
  void Update() override;
};

class DailyRewardItem final : public Item {
 public:
  static constexpr Color ActiveTint{1, 0, 0, 1};  // the row of the reward to claim now
  static constexpr float MissedAlpha = 0.45f;     // a missed day's prize and amount, faded

  Handle<UI::Text> text;                     // "DAY n", n the 1-based day
  Handle<UI::Image> image;                   // tinted red while the reward is the one to claim
  Handle<UI::Text> amount;                   // "x2": coins or boosters of the reward; optional
  Handle<UI::Image> picture;                 // the reward's picture; optional
  Handle<GameObject> claimButton;            // shown while the reward can be claimed; optional
  Handle<GameObject> tick;                   // shown once the reward is claimed; optional
  Handle<GameObject> missedMark;             // shown once the reward's day passed unclaimed; optional
  std::shared_ptr<DailyReward> dailyReward;  // the reward shown

  DailyRewardItem() = default;
  DailyRewardItem(const DailyRewardItem& other) = default;

  // data is the row's std::shared_ptr<DailyReward>; anything else leaves the row empty (one error).
  void UpdateUI(View* owner, const Payload& data) override;
  // Shows the reward's state as it is stored now.
  void UpdateUI();
  // Bound to the claim button: claims the reward when it is active, then refreshes this row.
  void Get();
};
