// The calendar list and its rows.
#include "rewards/DailyRewardView.h"

#include <string>

#include "core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewards.h"

std::optional<std::vector<Payload>> DailyRewardView::GetData() {
  DailyRewards* calendar = DailyRewards::Instance();
  if (calendar == nullptr) return std::nullopt;
  std::vector<Payload> data;
  for (const auto& reward : calendar->dailyRewards) data.emplace_back(reward);
  return data;
}

void DailyRewardView::Update() {
  UI::Text* label = text.Get();
  DailyRewards* calendar = label != nullptr ? DailyRewards::Instance() : nullptr;
  if (calendar == nullptr) return;
  // Whole seconds: a player reads a countdown, not seven digits of a fraction ticking by.
  const TimeSpan left = calendar->TimeOffset();
  label->SetText(TimeSpanText(TimeSpan{left.ticks - left.ticks % TimeSpan::TicksPerSecond}));
}

void DailyRewardItem::UpdateUI(View* owner, const Payload& data) {
  Item::UpdateUI(owner, data);
  const auto* reward = std::any_cast<std::shared_ptr<DailyReward>>(&data);
  if (reward == nullptr || *reward == nullptr) {
    Debug::LogError("DailyRewardItem: the row's data is not a daily reward; the row stays empty");
    dailyReward = nullptr;
    return;
  }
  dailyReward = *reward;
  UpdateUI();
}

void DailyRewardItem::UpdateUI() {
  if (dailyReward == nullptr) return;
  const bool active = dailyReward->Active();
  const bool claimed = dailyReward->GotReward();
  if (UI::Text* label = text.Get()) label->SetText("DAY " + std::to_string(dailyReward->Index + 1));
  if (UI::Image* tint = image.Get()) tint->SetColor(active ? ActiveTint : Color::white);
  if (UI::Text* label = amount.Get()) label->SetText("x" + std::to_string(dailyReward->Amount()));
  if (UI::Image* art = picture.Get()) art->SetSprite(dailyReward->Picture());
  if (GameObject* button = claimButton.Get()) button->SetActive(active);
  if (GameObject* done = tick.Get()) done->SetActive(claimed);
}

void DailyRewardItem::Get() {
  if (dailyReward == nullptr) return;
  dailyReward->Get();
  UpdateUI();
}
