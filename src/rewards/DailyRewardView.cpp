// The calendar list and its rows.
#include "rewards/DailyRewardView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewards.h"
#include "screens/BoosterButton.h"
#include "screens/DailyRewardUI.h"
#include "screens/Texts.h"

namespace {

// The gameplay screen's button of the stock a reward fills, or null without one.
Transform* KeeperOf(const DailyReward& reward) {
  Component* button = nullptr;
  switch (reward.KeptIn()) {
    case DailyReward::Keeper::Shuffle:
      button = Object::FindObjectOfType<ShuffleButton>();
      break;
    case DailyReward::Keeper::Hint:
      button = Object::FindObjectOfType<HintButton>();
      break;
    case DailyReward::Keeper::Revert:
      button = Object::FindObjectOfType<RevertButton>();
      break;
  }
  return button != nullptr ? button->transform : nullptr;
}

}  // namespace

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
  const int64_t part = left.ticks % TimeSpan::TicksPerSecond;
  label->SetText(TimeSpanText(TimeSpan{left.ticks - part}));
  // The loop sleeps while nothing moves: the countdown asks for the frame in which it next
  // shows another second (a millisecond past it, so that frame sees it changed).
  constexpr double Late = 0.001;
  // Shown truncated toward zero: above zero it steps when the part goes, below when it fills up.
  const int64_t ticksToStep = left.ticks > 0 ? std::max<int64_t>(part, 1) : part + TimeSpan::TicksPerSecond;
  if (Engine* engine = Engine::CurrentOrNull())
    engine->WakeAt(Time::unscaledTime + static_cast<double>(ticksToStep) / TimeSpan::TicksPerSecond + Late);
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
  if (UI::Text* label = text.Get()) Texts::Set(label, Texts::DailyDay, dailyReward->Index + 1);
  if (UI::Image* tint = image.Get()) tint->SetColor(active ? ActiveTint : Color::white);
  if (UI::Text* label = amount.Get()) Texts::Set(label, Texts::Amount, dailyReward->Amount());
  if (UI::Image* art = picture.Get()) art->SetSprite(dailyReward->Picture());
  if (GameObject* button = claimButton.Get()) button->SetActive(active);
  if (GameObject* done = tick.Get()) done->SetActive(claimed);
  const bool missed = dailyReward->Missed();
  if (GameObject* mark = missedMark.Get()) mark->SetActive(missed);
  // A missed day looks gone: its picture fades, the word says why.
  if (UI::Image* art = picture.Get()) art->SetAlpha(missed ? MissedAlpha : 1);
}

void DailyRewardItem::Get() {
  if (dailyReward == nullptr) return;
  const bool claimed = dailyReward->Get();
  UpdateUI();
  if (!claimed) return;
  // The one thing to do on the calendar is done: it closes, and the prize shows where it went.
  auto* screen = gameObject->GetComponentInParent<DailyRewardUI>();
  if (screen == nullptr) return;
  const UI::Image* art = picture.Get();
  screen->Collected(art != nullptr ? art->transform : transform, KeeperOf(*dailyReward), dailyReward->Picture(),
                    dailyReward->Amount());
}
