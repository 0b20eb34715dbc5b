// The ad placements: a base for every kind, the network placements that load through the ads
// SDK with a fixed back-off after failures, and the four concrete kinds.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdsSdk.h"

// Hands an action to the main thread, to run after delaySeconds of game time (0: next frame).
// Safe to call from any thread. The ad centre installs the engine's dispatcher here.
using MainThreadPost = std::function<void(std::function<void()> action, double delaySeconds)>;

class Ads {
 public:
  enum class Type : int32_t { Rewarded = 0, Interstitial = 1, Banner = 2, Native = 3 };

  std::string AdUnitId;        // the ad network's id of the unit; a configuration value
  Type type = Type::Rewarded;  // which kind this placement serves

  virtual ~Ads() = default;
  virtual void Initialize() = 0;
  virtual void Show(std::function<void()> complete, std::function<void()> fail) = 0;
  virtual void Destroy() = 0;
  virtual void Request() = 0;
  virtual bool IsLoaded() = 0;
};

// The member name of a kind, as analytics writes it.
const char* TypeName(Ads::Type type);

class NetworkAd : public Ads {
 public:
  std::function<void()> OnComplete;  // success callback of the last Show; main thread only
  std::function<void()> OnFail;      // failure callback of the last Show; main thread only
  // Written by SDK events on the SDK's thread and read on the main thread, hence atomic.
  std::atomic<bool> requesting{false};  // a load is scheduled or in flight
  std::atomic<int32_t> retry{0};        // consecutive failed loads

  static constexpr std::array<double, 14> retryTimes = {0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600};

  NetworkAd(Type type, std::string adUnitId, AdsSdk& sdk, MainThreadPost post);

  void Show(std::function<void()> complete, std::function<void()> fail) override;
  void Request() override;

  virtual void Hide() {}
  virtual void OnRequest() = 0;
  virtual void OnShow() = 0;
  // SDK events; they may run on the SDK's thread.
  virtual void HandleOnAdFailedToLoad(const std::string& message);
  virtual void HandleOnAdClosed();
  virtual void HandleOnAdLoaded();
  virtual void HandleOnAdOpened() {}
  virtual void HandleOnAdLeavingApplication() {}

  // How long a video closed without its reward waits for a late "reward earned", in seconds of
  // game time (the game runs again once the video is closed).
  static constexpr double RewardGraceSeconds = 1.0;

  static double GetRetryTime(int32_t retry);
  // Queues callback on the main thread for the next frame; delayTime is not used.
  void Call(const std::function<void()>& callback, double delayTime);

 protected:
  // The callbacks are read on the main thread when the queued call runs, so an SDK event never
  // touches them from its own thread.
  void CallOnComplete();
  void CallOnFail();
  // The shown video has closed. A service may report its reward before or after the close, so a
  // close without a reward waits RewardGraceSeconds for one before it counts as a failure; either
  // way the video reports exactly one outcome and then lets go of its callbacks, so a later failed
  // reload reports nothing for it.
  void OnShownVideoClosed();
  // Settles the shown video as closed without its reward: the failure callback runs once.
  void FailShownVideo();
  void ForgetShownVideo();
  AdRequest BuildRequest() const;

  AdsSdk& sdk;
  MainThreadPost post;
  bool showing = false;      // a video of the last Show has no outcome yet; main thread only
  bool rewarded = false;     // that video has earned its reward; main thread only
  bool closed = false;       // that video has been closed; main thread only
  uint64_t shownVideos = 0;  // videos shown so far: a late grace check knows its own video

 public:
  std::string testDevice;  // the registered test-device id every request carries; a configuration value
};

class RewardedNetworkAd final : public NetworkAd {
 public:
  RewardedNetworkAd(std::string adUnitId, AdsSdk& sdk, MainThreadPost post);
  void Initialize() override;
  void OnRequest() override;
  void OnShow() override;
  bool IsLoaded() override;
  void Destroy() override {}

  AdRequest request;  // the last request built
};

class InterstitialNetworkAd final : public NetworkAd {
 public:
  InterstitialNetworkAd(std::string adUnitId, AdsSdk& sdk, MainThreadPost post);
  void Initialize() override { Request(); }
  void OnRequest() override;
  void OnShow() override;
  bool IsLoaded() override;
  void Destroy() override;

  std::shared_ptr<SilentAd> interstitial;  // the SDK interstitial of the last load
};

class BannerNetworkAd final : public NetworkAd {
 public:
  BannerNetworkAd(std::string adUnitId, AdsSdk& sdk, MainThreadPost post);
  void Initialize() override;
  void OnRequest() override;  // keeps a request; loads nothing
  void OnShow() override;
  bool IsLoaded() override { return true; }
  void Destroy() override;

  std::shared_ptr<SilentAd> bannerView;  // the SDK banner view at the bottom of the screen
  AdRequest request;
};

class NativeNetworkAd final : public NetworkAd {
 public:
  NativeNetworkAd(std::string adUnitId, AdsSdk& sdk, MainThreadPost post);
  void Initialize() override { RequestNative(); }
  void OnRequest() override { RequestNative(); }
  void OnShow() override {}
  bool IsLoaded() override { return unifiedNativeAdLoaded; }
  void Destroy() override;

  std::shared_ptr<SilentAd> nativeAd;              // the loaded native ad, if any
  std::atomic<bool> unifiedNativeAdLoaded{false};  // set once a native ad loaded; never cleared

 private:
  void RequestNative();
  std::vector<std::shared_ptr<SilentAd>> pendingLoaders;  // the loaders asked so far (main thread)
};
