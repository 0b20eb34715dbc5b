// The ad facade. Placements live for the whole process, created once in a fixed order.
#include "ads/Media.h"

#include "core/Debug.h"

namespace {
bool initialized = false;
}

std::vector<std::unique_ptr<Ads>>& Media::adss() {
  static std::vector<std::unique_ptr<Ads>> list;
  return list;
}

AdIds Media::IdsFromConfig(std::string_view configJson) { return BuildConfig::Parse(configJson).ads; }

void Media::Initialize(AdsSdk& sdk, const MainThreadPost& post, const AdIds& ids) {
  if (initialized) return;
  initialized = true;
  sdk.Initialize(ids.applicationId);
  sdk.SetiOSAppPauseOnBackground(true);
  auto add = [&](std::unique_ptr<NetworkAd> ad) {
    ad->testDevice = ids.testDevice;
    NetworkAd& placement = *ad;
    adss().push_back(std::move(ad));
    // The first load is scheduled before the SDK events are subscribed; it runs next frame.
    placement.Request();
    placement.Initialize();
  };
  add(std::make_unique<BannerNetworkAd>(ids.banner, sdk, post));
  add(std::make_unique<InterstitialNetworkAd>(ids.interstitial, sdk, post));
  add(std::make_unique<RewardedNetworkAd>(ids.rewarded, sdk, post));
  add(std::make_unique<NativeNetworkAd>(ids.native, sdk, post));
}

void Media::Show(Ads::Type type, std::function<void()> onComplete, std::function<void()> onFail) {
  if (type != Ads::Type::Rewarded || !RewardedLoaded()) return;
  try {
    for (auto& ad : adss()) {
      if (ad->type == Ads::Type::Rewarded && ad->IsLoaded()) {
        ad->Show(std::move(onComplete), std::move(onFail));
        return;
      }
    }
  } catch (...) {
    // A failure while showing is the SDK's; the game goes on and no callback runs.
    Debug::LogWarning("Media: the ads SDK failed while showing an ad; no reward is given");
  }
}

bool Media::RewardedLoaded() {
  for (auto& ad : adss())
    if (ad->type == Ads::Type::Rewarded && ad->IsLoaded()) return true;
  return false;
}

NativeNetworkAd* Media::NativeAd() {
  for (auto& ad : adss())
    if (ad->type == Ads::Type::Native && ad->IsLoaded()) return static_cast<NativeNetworkAd*>(ad.get());
  return nullptr;
}

void Media::RequestAll() {
  for (auto& ad : adss())
    if (!ad->IsLoaded()) ad->Request();
}

void Media::ResetForTests() {
  adss().clear();
  initialized = false;
}
