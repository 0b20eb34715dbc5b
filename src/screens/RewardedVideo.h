// What every rewarded-video button reports around a video: is one ready, the "no video right now"
// notice when it is not, and the watch outcome, each with the device's connection flag.
#pragma once

#include <functional>
#include <string>

namespace RewardedVideo {

// 1 when the device reports any network, else 0.
int Connection();

// "video_ads_available" / "video_ads_started" / "video_ads_watch" with ad_type "Rewarded".
void LogAvailable(const std::string& placement, bool loaded);
void LogStarted(const std::string& placement);
void LogWatch(const std::string& placement, const char* result);  // "Watched" or "Close"

// Opens the message popup as the "no video right now" notice: a single "OK" button, no actions.
void ShowAdsNotLoad();

// Shows a rewarded video: on the reward, reward() then "Watched"; on a failure, "Close".
void Show(const std::string& watchPlacement, std::function<void()> reward);

}  // namespace RewardedVideo
