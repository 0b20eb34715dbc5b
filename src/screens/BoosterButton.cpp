// The booster buttons: a press asks the level in play to use one from the stock; without one
// Hint and Revert offer a video only when they could act, Shuffle always offers one.
#include "screens/BoosterButton.h"

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "persistence/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PlayLink.h"
#include "screens/RewardedVideo.h"

using Zelto::Settings;

namespace {

void LogPress(const char* type) { Analytics::LogEvent("boosters", {{"type", std::string(type)}}); }

void HintReward() { PlayLink::Current().Hint(); }
void ShuffleReward() { PlayLink::Current().Shuffle(); }
void RevertReward() { PlayLink::Current().Revert(); }

}  // namespace

void BoosterButton::OnEnable() {
  OnChanged(Payload(Stock()));
  EventDispatcher::Instance().AddListener(StockEvent(), EventCallback::Of<&BoosterButton::OnChanged>(this));
}

void BoosterButton::OnDisable() {
  EventDispatcher::Instance().RemoveListener(StockEvent(), EventCallback::Of<&BoosterButton::OnChanged>(this));
}

void BoosterButton::OnChanged(const Payload& data) {
  const int* stock = std::any_cast<int>(&data);
  if (stock == nullptr) return;
  const bool empty = *stock <= 0;
  if (UI::Text* label = value.Get()) {
    label->SetText(empty ? "+" : std::to_string(*stock));
    label->SetResizeTextMaxSize(empty ? EmptyFontSize : StockFontSize);
  }
  if (UI::Image* disc = badge.Get()) disc->SetColor(empty ? emptyBadgeColor : stockBadgeColor);
}

void BoosterButton::OfferVideo(const std::string& name, void (*reward)(), bool logStart) {
  const bool loaded = Media::RewardedLoaded();
  RewardedVideo::LogAvailable("click_button_" + name, loaded);
  if (!loaded) {
    RewardedVideo::ShowAdsNotLoad();
    return;
  }
  if (logStart) RewardedVideo::LogStarted(name);
  RewardedVideo::Show(name, reward);
}

int HintButton::Stock() const { return Settings::Hint(); }
int ShuffleButton::Stock() const { return Settings::Shuffle(); }
int RevertButton::Stock() const { return Settings::Revert(); }

// The level in play spends the stock and acts on the board in one call; the button only offers
// a video when that did not happen.

void HintButton::OnClick() {
  LogPress("hint");
  // The tutorial's second step points at this button (the stock kept as "ROTATION_BLOCK").
  EventDispatcher::Instance().Dispatch(EventKey::CLICK_ROTATION_BLOCK);
  PlayLink& play = PlayLink::Current();
  if (play.UseHint()) return;
  if (play.CanHint()) OfferVideo("hint", &HintReward, false);
}

void ShuffleButton::OnClick() {
  LogPress("shuffle");
  if (PlayLink::Current().UseShuffle()) return;
  OfferVideo("shuffle", &ShuffleReward, false);
}

void RevertButton::OnClick() {
  LogPress("revert");
  PlayLink& play = PlayLink::Current();
  if (play.UseRevert()) return;
  if (play.CanRevert()) OfferVideo("revert", &RevertReward, true);
}
