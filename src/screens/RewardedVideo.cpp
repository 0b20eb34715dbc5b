// The analytics lines around a rewarded video and the notice shown when none is ready.
#include "screens/RewardedVideo.h"

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "platform/engine/Application.h"
#include "screen_stack/StackUI.h"
#include "screens/Texts.h"
#include "screens/YesNoPopup.h"

namespace RewardedVideo {

namespace {

void LogAd(const char* name, const std::string& placement, const std::string& result) {
  Analytics::LogEvent(name, {{"ad_type", std::string("Rewarded")},
                             {"placement", placement},
                             {"result", result},
                             {"connection", Connection()}});
}

}  // namespace

int Connection() { return Application::internetReachability() != NetworkReachability::NotReachable ? 1 : 0; }

void LogAvailable(const std::string& placement, bool loaded) {
  LogAd("video_ads_available", placement, loaded ? "success" : "not_available");
}

void LogStarted(const std::string& placement) { LogAd("video_ads_started", placement, "start"); }

void LogWatch(const std::string& placement, const char* result) { LogAd("video_ads_watch", placement, result); }

void ShowAdsNotLoad() {
  StackUI* stack = StackUI::TryInstance();
  if (stack == nullptr) return;
  YesNoPopup* popup = nullptr;
  stack->Show<YesNoPopup>(popup, {}, false, true);
  if (popup != nullptr)
    popup->SetContent(Texts::Get(Texts::Ok), std::nullopt, Texts::Get(Texts::NoVideo), nullptr, nullptr);
}

void Show(const std::string& watchPlacement, std::function<void()> reward) {
  Media::Show(
      Ads::Type::Rewarded,
      [watchPlacement, reward = std::move(reward)] {
        if (reward) reward();
        LogWatch(watchPlacement, "Watched");
      },
      [watchPlacement] { LogWatch(watchPlacement, "Close"); });
}

}  // namespace RewardedVideo
