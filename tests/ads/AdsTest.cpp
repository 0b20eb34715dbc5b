// The placements on the real ads stand-in and its own thread. The main thread here is a small
// queue with game time, fed from any thread the way the engine's dispatcher is.
#include <gtest/gtest.h>

#include <mutex>

#include "ads/Media.h"

namespace {

class MainQueue {
 public:
  MainThreadPost Post() {
    return [this](std::function<void()> action, double delay) {
      std::lock_guard guard(lock);
      items.push_back({now + delay, std::move(action)});
    };
  }
  // Advances game time in steps of dt, each step after the SDK thread has answered what it can.
  void Run(AdsSdk& sdk, double seconds, double dt = 0.5) {
    for (double t = 0; t < seconds; t += dt) {
      sdk.Thread().WaitIdle();
      now += dt;
      std::vector<std::function<void()>> due;
      {
        std::lock_guard guard(lock);
        for (auto it = items.begin(); it != items.end();) {
          if (it->due <= now + 1e-9) {
            due.push_back(std::move(it->action));
            it = items.erase(it);
          } else {
            ++it;
          }
        }
      }
      for (auto& a : due) a();
      sdk.Thread().WaitIdle();
    }
  }
  double now = 0;

 private:
  struct Item {
    double due;
    std::function<void()> action;
  };
  std::mutex lock;
  std::vector<Item> items;
};

AdsSdkSettings Instant(double fill) {
  AdsSdkSettings s;
  s.fill = fill;
  s.loadDelaySeconds = 0;
  s.videoSeconds = 0;
  s.seed = 1;
  return s;
}

TEST(AdsTest, FailedLoadsBackOffOnTheTableAndOneSuccessResetsIt) {
  AdsSdk sdk(Instant(0.0));
  MainQueue main;
  RewardedNetworkAd ad("unit", sdk, main.Post());
  std::vector<double> starts;
  int32_t seen = 0;
  ad.Request();
  ad.Initialize();  // finds the load already scheduled: no second one
  for (int i = 0; i < 8000 && starts.size() < 15; ++i) {
    main.Run(sdk, 0.5);
    if (sdk.loadsRequested != seen) {
      seen = sdk.loadsRequested;
      starts.push_back(main.now);
    }
  }
  ASSERT_EQ(starts.size(), 15u);
  // Gaps between attempts: the table from its second entry, then 600 s from the 14th on.
  const std::vector<double> gaps = {2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600, 600};
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(starts[i + 1] - starts[i], gaps[i], 0.51) << "gap " << i;

  sdk.ScriptLoads({true});
  main.Run(sdk, 600.5);
  EXPECT_TRUE(ad.IsLoaded());
  EXPECT_EQ(ad.retry.load(), 0);
  EXPECT_EQ(NetworkAd::GetRetryTime(ad.retry), 0.0);
  EXPECT_EQ(NetworkAd::GetRetryTime(-1), 600.0);
  EXPECT_EQ(NetworkAd::GetRetryTime(14), 600.0);
}

TEST(AdsTest, AWatchedVideoRewardsOnceAndAFailedReloadRunsTheEarlierOnFail) {
  auto owned = std::make_unique<AdsSdk>(Instant(1.0));
  AdsSdk& sdk = *owned;
  MainQueue main;
  Media::ResetForTests();
  Media::Initialize(sdk, main.Post(), AdIds{});
  main.Run(sdk, 1.0);
  ASSERT_TRUE(Media::RewardedLoaded());

  int completes = 0, fails = 0, bannerCalls = 0;
  Media::Show(
      Ads::Type::Banner, [&] { ++bannerCalls; }, [&] { ++bannerCalls; });
  Media::Show(
      Ads::Type::Interstitial, [&] { ++bannerCalls; }, [&] { ++bannerCalls; });
  sdk.ScriptLoads({false});  // the reload after this video fails
  Media::Show(
      Ads::Type::Rewarded, [&] { ++completes; }, [&] { ++fails; });
  main.Run(sdk, 1.0);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(fails, 1);  // the reload's failure reaches the caller of the watched video
  EXPECT_EQ(bannerCalls, 0);
  EXPECT_FALSE(Media::InterstitialLoaded() || Media::BannerLoaded() || Media::NativeLoaded());

  main.Run(sdk, 3.0);  // the next attempt after the back-off fills again
  EXPECT_TRUE(Media::RewardedLoaded());
  owned.reset();  // the SDK thread is joined before the placements it calls go
  Media::ResetForTests();
}

TEST(AdsTest, NothingLoadedShowsNothingAndKeepsTheCallbacks) {
  auto owned = std::make_unique<AdsSdk>(Instant(0.0));
  AdsSdk& sdk = *owned;
  MainQueue main;
  Media::ResetForTests();
  Media::Initialize(sdk, main.Post(), AdIds{});
  main.Run(sdk, 1.0);
  ASSERT_FALSE(Media::RewardedLoaded());
  int kept = 0, calls = 0;
  auto* rewarded = static_cast<NetworkAd*>(Media::adss()[2].get());
  ASSERT_EQ(rewarded->type, Ads::Type::Rewarded);
  rewarded->OnFail = [&] { ++kept; };
  Media::Show(
      Ads::Type::Rewarded, [&] { ++calls; }, [&] { ++calls; });
  main.Run(sdk, 10.0);  // further failed loads run the callback the placement kept
  EXPECT_EQ(calls, 0);
  EXPECT_GT(kept, 0);
  owned.reset();  // the SDK thread is joined before the placements it calls go
  Media::ResetForTests();
}

TEST(AdsTest, AVideoClosedEarlyEarnsNothingAndLoadsTheNext) {
  AdsSdk sdk(Instant(1.0));
  MainQueue main;
  RewardedNetworkAd ad("unit", sdk, main.Post());
  ad.Request();
  ad.Initialize();
  main.Run(sdk, 1.0);
  ASSERT_TRUE(ad.IsLoaded());
  sdk.SetPresenter([](double, const std::function<void(bool)>& ended) { ended(false); });
  int calls = 0;
  const int32_t loadsBefore = sdk.loadsRequested;
  ad.Show([&] { ++calls; }, [&] { ++calls; });
  main.Run(sdk, 1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sdk.loadsRequested, loadsBefore + 1);  // closing asks for the next video
  EXPECT_TRUE(ad.IsLoaded());
}

TEST(AdsTest, SettingsComeFromConfigThenTheOverride) {
  const AdsSdkSettings s =
      AdsSdkSettings::From(R"({"ads":{"fill":0.25,"loadDelaySeconds":3}})", "delay=0.1,fail=2,bogus=1,video=x");
  EXPECT_DOUBLE_EQ(s.fill, 0.25);
  EXPECT_DOUBLE_EQ(s.loadDelaySeconds, 0.1);
  EXPECT_EQ(s.failFirstLoads, 2);
  EXPECT_DOUBLE_EQ(s.videoSeconds, 5.0);
  const AdIds ids = Media::IdsFromConfig(R"({"ads":{"testDevice":"T1","android":{"rewarded":"R"}}})");
  EXPECT_EQ(ids.testDevice, "T1");
  EXPECT_EQ(ids.rewarded, "");  // a desktop build has no platform ids
}

}  // namespace
