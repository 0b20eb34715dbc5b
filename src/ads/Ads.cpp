// The placements. SDK events may arrive on the SDK's thread: they change only the placement's
// own atomic retry state and hand everything else to the main thread.
#include "ads/Ads.h"

#include <exception>

#include "core/Debug.h"

const char* TypeName(Ads::Type type) {
  switch (type) {
    case Ads::Type::Rewarded:
      return "Rewarded";
    case Ads::Type::Interstitial:
      return "Interstitial";
    case Ads::Type::Banner:
      return "Banner";
    case Ads::Type::Native:
      return "Native";
  }
  return "Rewarded";
}

// ---- NetworkAd ----

NetworkAd::NetworkAd(Type type_, std::string adUnitId, AdsSdk& sdk_, MainThreadPost post_)
    : sdk(sdk_), post(std::move(post_)) {
  type = type_;
  AdUnitId = std::move(adUnitId);
}

double NetworkAd::GetRetryTime(int32_t retry) {
  if (retry >= 0 && retry < static_cast<int32_t>(retryTimes.size())) return retryTimes[static_cast<size_t>(retry)];
  return retryTimes.back();
}

void NetworkAd::Request() {
  if (requesting.exchange(true)) return;
  const double delay = GetRetryTime(retry.load());
  post(
      [this] {
        try {
          OnRequest();
        } catch (...) {
          Debug::LogWarning("Ads: the ads SDK failed on a request; the next request starts over");
          requesting = false;
        }
      },
      delay);
}

void NetworkAd::Show(std::function<void()> complete, std::function<void()> fail) {
  // A closed video still waiting out its grace is settled before its callbacks are replaced.
  if (showing && closed) FailShownVideo();
  OnComplete = std::move(complete);
  OnFail = std::move(fail);
  if (!IsLoaded()) return;
  showing = true;
  rewarded = false;
  closed = false;
  ++shownVideos;
  OnShow();
}

void NetworkAd::Call(const std::function<void()>& callback, double) {
  if (callback) post(callback, 0.0);
}

void NetworkAd::CallOnComplete() {
  post(
      [this] {
        // One reward per video, and none for a video already settled (a reward that came after
        // the grace): its callbacks are gone, or belong to a later video.
        if (!showing || rewarded) return;
        rewarded = true;
        std::function<void()> complete = OnComplete;
        if (closed) ForgetShownVideo();
        if (complete) complete();
      },
      0.0);
}

void NetworkAd::OnShownVideoClosed() {
  if (!showing || closed) return;
  closed = true;
  if (rewarded) {
    ForgetShownVideo();
    return;
  }
  post(
      [this, video = shownVideos] {
        if (showing && closed && !rewarded && shownVideos == video) FailShownVideo();
      },
      RewardGraceSeconds);
}

void NetworkAd::FailShownVideo() {
  std::function<void()> fail = std::move(OnFail);
  ForgetShownVideo();
  if (fail) fail();
}

void NetworkAd::ForgetShownVideo() {
  showing = false;
  closed = false;
  OnComplete = nullptr;
  OnFail = nullptr;
}

void NetworkAd::CallOnFail() {
  post(
      [this] {
        // A reload failing while a shown video waits for its outcome is not that video's outcome.
        if (showing) return;
        if (OnFail) OnFail();
      },
      0.0);
}

void NetworkAd::HandleOnAdLoaded() {
  retry = 0;
  requesting = false;
}

void NetworkAd::HandleOnAdFailedToLoad(const std::string& message) {
  ++retry;
  requesting = false;
  CallOnFail();
  Request();
  Debug::Log("[Ads] Failed to load: " + message);
}

void NetworkAd::HandleOnAdClosed() {
  post([this] { OnShownVideoClosed(); }, 0.0);
  Request();
}

AdRequest NetworkAd::BuildRequest() const { return AdRequest{testDevice}; }

// ---- RewardedNetworkAd ----

RewardedNetworkAd::RewardedNetworkAd(std::string adUnitId, AdsSdk& sdk_, MainThreadPost post_)
    : NetworkAd(Type::Rewarded, std::move(adUnitId), sdk_, std::move(post_)) {}

void RewardedNetworkAd::Initialize() {
  RewardBasedVideoAd& video = sdk.RewardBasedVideo();
  video.OnAdLoaded = [this] { HandleOnAdLoaded(); };
  video.OnAdFailedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
  video.OnAdOpening = [] {};
  video.OnAdStarted = [] {};
  video.OnAdRewarded = [this] { CallOnComplete(); };
  video.OnAdClosed = [this] { HandleOnAdClosed(); };
  video.OnAdLeavingApplication = [] {};
  Request();
}

void RewardedNetworkAd::OnRequest() {
  request = BuildRequest();
  sdk.RewardBasedVideo().LoadAd(request, AdUnitId);
}

void RewardedNetworkAd::OnShow() { sdk.RewardBasedVideo().Show(); }

bool RewardedNetworkAd::IsLoaded() { return sdk.RewardBasedVideo().IsLoaded(); }

// ---- InterstitialNetworkAd ----

InterstitialNetworkAd::InterstitialNetworkAd(std::string adUnitId, AdsSdk& sdk_, MainThreadPost post_)
    : NetworkAd(Type::Interstitial, std::move(adUnitId), sdk_, std::move(post_)) {}

void InterstitialNetworkAd::OnRequest() {
  if (interstitial) interstitial->Destroy();
  interstitial = sdk.CreateAd(AdUnitId);
  interstitial->OnAdLoaded = [this] { HandleOnAdLoaded(); };
  interstitial->OnAdFailedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
  interstitial->OnAdOpening = [this] { HandleOnAdOpened(); };
  interstitial->OnAdClosed = [this] { HandleOnAdClosed(); };
  interstitial->OnAdLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
  interstitial->LoadAd(BuildRequest());
}

void InterstitialNetworkAd::OnShow() {
  if (interstitial) interstitial->Show();
}

bool InterstitialNetworkAd::IsLoaded() { return interstitial != nullptr && interstitial->IsLoaded(); }

void InterstitialNetworkAd::Destroy() {
  if (interstitial) interstitial->Destroy();
}

// ---- BannerNetworkAd ----

BannerNetworkAd::BannerNetworkAd(std::string adUnitId, AdsSdk& sdk_, MainThreadPost post_)
    : NetworkAd(Type::Banner, std::move(adUnitId), sdk_, std::move(post_)) {}

void BannerNetworkAd::Initialize() {
  bannerView = sdk.CreateAd(AdUnitId);
  bannerView->OnAdLoaded = [this] { HandleOnAdLoaded(); };
  bannerView->OnAdFailedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
  bannerView->OnAdOpening = [this] { HandleOnAdOpened(); };
  bannerView->OnAdClosed = [this] { HandleOnAdClosed(); };
  bannerView->OnAdLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
  Request();
}

void BannerNetworkAd::OnRequest() { request = BuildRequest(); }

void BannerNetworkAd::OnShow() {
  if (!bannerView) return;
  bannerView->LoadAd(request);
  bannerView->Show();
}

void BannerNetworkAd::Destroy() {
  if (!bannerView) return;
  bannerView->Hide();
  bannerView->Destroy();
}

// ---- NativeNetworkAd ----

NativeNetworkAd::NativeNetworkAd(std::string adUnitId, AdsSdk& sdk_, MainThreadPost post_)
    : NetworkAd(Type::Native, std::move(adUnitId), sdk_, std::move(post_)) {}

void NativeNetworkAd::RequestNative() {
  std::shared_ptr<SilentAd> loader = sdk.CreateAd(AdUnitId);
  std::weak_ptr<SilentAd> weak = loader;
  loader->OnAdLoaded = [this, weak] {
    retry = 0;
    requesting = false;
    unifiedNativeAdLoaded = true;
    // The ad itself is kept on the main thread, where Destroy reads it.
    post(
        [this, weak] {
          if (auto ad = weak.lock()) nativeAd = ad;
        },
        0.0);
    Debug::Log("[Ads] Native ad loaded");
  };
  loader->OnAdFailedToLoad = [this](const std::string& message) {
    ++retry;
    requesting = false;
    CallOnFail();
    Request();
    Debug::Log("[Ads] Native ad failed to load: " + message);
  };
  loader->OnAdClosed = [this] { HandleOnAdClosed(); };
  loader->LoadAd(BuildRequest());
  pendingLoaders.push_back(std::move(loader));
}

void NativeNetworkAd::Destroy() {
  if (nativeAd) nativeAd->Destroy();
}
