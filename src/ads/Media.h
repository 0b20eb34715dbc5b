// The static ad facade the screens use: is a rewarded video ready, and show it. Only rewarded
// videos are ever shown; the other kinds answer not loaded and show nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/Ads.h"
#include "persistence/BuildConfig.h"

// The identifiers of the build's platform (configuration values).
using AdIds = BuildConfig::AdIds;

class Media {
 public:
  // The placements, in creation order: banner, interstitial, rewarded, native.
  static std::vector<std::unique_ptr<Ads>>& adss();

  // Reads the ids of this platform from config.json text ("ads" → "android" / "ios"; every other
  // platform gets empty ids).
  static AdIds IdsFromConfig(std::string_view configJson);

  // Sets the SDK up and creates the four placements, each requesting its first load. Runs once
  // per process; later calls do nothing.
  static void Initialize(AdsSdk& sdk, const MainThreadPost& post, const AdIds& ids);

  static void Show(Ads::Type type, std::function<void()> onComplete, std::function<void()> onFail);
  static bool RewardedLoaded();
  static bool InterstitialLoaded() { return false; }
  static bool BannerLoaded() { return false; }
  static bool NativeLoaded() { return false; }
  static NativeNetworkAd* NativeAd();
  static void RequestAll();

  // Drops every placement (tests; the process normally keeps them to the end).
  static void ResetForTests();
};
