// The win screen's start routine: a due rating request jumps the meter to its new total;
// otherwise the meter shows the old total and climbs with each star that reaches the chest.
// The level flow has already stored the new total with the win; the screen only shows it.
#include "screens/WinUI.h"

#include <string>

#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "persistence/Settings.h"
#include "persistence/TimeCountDown.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screen_stack/StackUI.h"
#include "screens/PlayLink.h"
#include "screens/RateMePopup.h"
#include "screens/Review.h"
#include "screens/RewardPopup.h"
#include "screens/Texts.h"

using Zelto::Settings;

namespace {

int StarOffset() { return PlayLink::Current().StarOffset(); }

}  // namespace

int WinUI::RewardMax() { return Settings::RewardMax(); }

void WinUI::Show(const Payload& data) {
  // The level flow has already moved on, so the current index is the won level's number + 1.
  if (UI::Text* label = levelText.Get()) Texts::Set(label, Texts::LevelNumber, Settings::CurrentLevel());
  const auto stars = static_cast<size_t>(::Review::StoredStars());
  if (UI::Text* label = praiseText.Get()) {
    // The word comes in once the last star has started to light.
    if (stars < praises.size() && !praises[stars].key.empty()) {
      Texts::Set(label, praises[stars]);
    } else {
      label->SetText("");
    }
    label->SetAlpha(0);
    const float step = review.Get() != nullptr ? review->delay : FirstFlightDelay;
    DOFade(label, 1, PraiseFadeTime).SetDelay(step * static_cast<float>(stars) + PraiseFadeTime);
  }
  // The old total from the first frame on; the start routine takes over in the next one.
  ShowMeter(Settings::WinReward() - StarOffset());
  MonoFrame::Show(data);
}

void WinUI::Start() { StartCoroutine(StartRoutine()); }

bool WinUI::RatingDue() const {
  if (levelRate <= 0) {
    Debug::LogError("WinUI: levelRate must be above 0; no rating request");
    return false;
  }
  const int level = Settings::CurrentLevel();
  if (level == 0 || level % levelRate != 0 || Settings::Rated()) return false;
  const TimeCountDown* timer = PlayLink::Current().RateTimer();
  return timer != nullptr && timer->TimeOffset() >= timer->SecondsLimit();
}

Routine WinUI::StartRoutine() {
  const int offset = StarOffset();
  // The request waits for the player to leave the win: the stars and the meter are the moment.
  rateOnClose = RatingDue();
  ShowMeter(Settings::WinReward() - offset);
  co_await WaitForSeconds{FirstFlightDelay};
  shown = Settings::WinReward() - offset;
  if (::Review* row = review.Get())
    row->StartBonus(rewardIcon.Get(), [self = Handle<WinUI>(this)] {
      if (WinUI* screen = self.Get()) screen->Step();
    });
}

void WinUI::Step() {
  ++shown;
  ShowMeter(shown);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayCollectStar();
  Transform* chest = rewardIcon.Get();
  if (chest == nullptr || shaking || shown < RewardMax()) return;
  // One endless shake; it dies with the chest when the screen goes.
  shaking = true;
  chest->DOShakeRotation(1, 10, 90, 90, true).SetLoops(-1);
}

void WinUI::ShowMeter(int value) {
  const int needed = RewardMax();
  if (UI::Text* label = processText.Get())
    Texts::Set(label, Texts::Progress, {std::to_string(value), std::to_string(needed)});
  if (UI::Image* bar = process.Get()) bar->SetFillAmount(needed > 0 ? static_cast<float>(value) / needed : 0);
}

void WinUI::OnCloseButtonClicked() {
  if (closed) return;
  closed = true;
  MonoFrame::OnCloseButtonClicked();
  StackUI* stack = StackUI::TryInstance();
  // The rating request goes under a chest that opens now: the chest first, then the question.
  if (rateOnClose && stack != nullptr) stack->Show("RateMePopup", {}, false, true);
  if (Settings::WinReward() >= RewardMax() && stack != nullptr) stack->Show<RewardPopup>({}, false, true);
  PlayLink::Current().ClearStarOffset();
}

void WinUI::Next() {
  if (closed) return;
  OnCloseButtonClicked();
  PlayLink::Current().Next();
}

void WinUI::ReStart() {
  if (closed) return;
  OnCloseButtonClicked();
  PlayLink::Current().Replay();
}

void WinUI::Rate() { RateMePopup::RateOrSaySo(); }

void WinUI::Leaderboard() { Settings::LoginLeaderboard(); }
