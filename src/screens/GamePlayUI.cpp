// Level label, clock bar, pause and skip. Skip always goes through a video; without one ready
// only the press is reported before the notice opens.
#include "screens/GamePlayUI.h"

#include <string>

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "persistence/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screen_stack/StackUI.h"
#include "screens/PlayLink.h"
#include "screens/RewardedVideo.h"

void GamePlayUI::OnEnable() {
  OnLoad({});
  EventDispatcher::Instance().AddListener(EventKey::LOAD_LEVEL, EventCallback::Of<&GamePlayUI::OnLoad>(this));
  EventDispatcher::Instance().AddListener(EventKey::TIME_CHANGED, EventCallback::Of<&GamePlayUI::TimeChanged>(this));
}

void GamePlayUI::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::LOAD_LEVEL, EventCallback::Of<&GamePlayUI::OnLoad>(this));
  EventDispatcher::Instance().RemoveListener(EventKey::TIME_CHANGED, EventCallback::Of<&GamePlayUI::TimeChanged>(this));
}

void GamePlayUI::OnLoad(const Payload&) {
  if (UI::Text* label = level.Get()) label->SetText("LEVEL " + std::to_string(Zelto::Settings::CurrentLevel() + 1));
}

void GamePlayUI::TimeChanged(const Payload& data) {
  const float* share = std::any_cast<float>(&data);
  if (share == nullptr) return;
  if (UI::Image* bar = time.Get()) bar->SetFillAmount(*share);
}

void GamePlayUI::Pause() {
  if (StackUI* stack = StackUI::Instance()) stack->Show("PauseUI", {}, false, true);
}

void GamePlayUI::Skip() {
  Analytics::LogEvent("boosters", {{"type", std::string("skip_level")}});
  if (!Media::RewardedLoaded()) {
    RewardedVideo::ShowAdsNotLoad();
    return;
  }
  RewardedVideo::LogAvailable("click_button_skip", true);
  Media::Show(
      Ads::Type::Rewarded,
      [] {
        PlayLink::Current().Skip();
        // Read after the skip: the index of the level now loading.
        Analytics::LogEventString("Skip", "Level", std::to_string(Zelto::Settings::CurrentLevel()));
        RewardedVideo::LogWatch("skip", "Watched");
      },
      [] { RewardedVideo::LogWatch("skip", "Close"); });
}
