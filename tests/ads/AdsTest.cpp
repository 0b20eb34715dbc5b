// The placements on the real ads stand-in and its own thread. The main thread here is a small
// queue with game time, fed from any thread the way the engine's dispatcher is.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/Media.h"
#include "core/Debug.h"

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

TEST(AdsTest, AWatchedVideoRewardsOnceAndAFailedReloadReportsNothingForIt) {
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
  EXPECT_EQ(fails, 0) << "the video ended watched; the reload's failure is not its outcome";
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

TEST(AdsTest, AVideoClosedEarlyReportsItsFailureOnceAndLoadsTheNext) {
  AdsSdk sdk(Instant(1.0));
  MainQueue main;
  RewardedNetworkAd ad("unit", sdk, main.Post());
  ad.Request();
  ad.Initialize();
  main.Run(sdk, 1.0);
  ASSERT_TRUE(ad.IsLoaded());
  sdk.SetPresenter([](double, const std::function<void(bool)>& ended) { ended(false); });
  int completes = 0, fails = 0;
  const int32_t loadsBefore = sdk.loadsRequested;
  sdk.ScriptLoads({false, false});  // the reloads after it fail twice, then one fills
  ad.Show([&] { ++completes; }, [&] { ++fails; });
  main.Run(sdk, 1.0);
  EXPECT_EQ(sdk.loadsRequested, loadsBefore + 1);  // closing asks for the next video
  main.Run(sdk, 10.0);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(fails, 1) << "one outcome for the one video, whatever the reloads do";
  EXPECT_TRUE(ad.IsLoaded());
}

// A real service may report "reward earned" before or after "closed"; the reward is paid either
// way, a close with no reward reports the failure, and each video has exactly one outcome: the
// failing reload after it reports nothing more.
TEST(AdsTest, AVideoHasOneOutcomeWhicheverOrderTheServiceReportsRewardAndClose) {
  struct Case {
    bool closeFirst;  // the stand-in reports "closed" before "reward earned"
    bool earned;      // the video was watched to the end
    int completes;    // reward callbacks expected
    int fails;        // failure callbacks expected
  };
  const Case cases[] = {
      // closeFirst earned completes fails
      {false, true, 1, 0},
      {true, true, 1, 0},
      {false, false, 0, 1},
      {true, false, 0, 1},
  };
  for (const Case& c : cases) {
    AdsSdkSettings settings = Instant(1.0);
    settings.closeFirst = c.closeFirst;
    AdsSdk sdk(settings);
    MainQueue main;
    RewardedNetworkAd ad("unit", sdk, main.Post());
    ad.Request();
    ad.Initialize();
    main.Run(sdk, 1.0);
    ASSERT_TRUE(ad.IsLoaded());
    sdk.SetPresenter([earned = c.earned](double, const std::function<void(bool)>& ended) { ended(earned); });
    int completes = 0, fails = 0;
    sdk.ScriptLoads({false});  // the reload after the video fails once
    ad.Show([&] { ++completes; }, [&] { ++fails; });
    main.Run(sdk, 10.0);
    const std::string label =
        std::string(c.closeFirst ? "close first, " : "reward first, ") + (c.earned ? "watched" : "closed early");
    EXPECT_EQ(completes, c.completes) << label;
    EXPECT_EQ(fails, c.fails) << label;
    EXPECT_FALSE(ad.OnComplete || ad.OnFail) << label << ": the settled video still holds its callbacks";
  }
}

// Driven by hand: a reward reported within the grace after the close still pays; one reported
// after it pays nothing, the close having been reported once as the failure.
TEST(AdsTest, ARewardAfterTheCloseCountsOnlyWithinTheGrace) {
  struct Case {
    double rewardAfter;  // seconds of game time from the close to the reward
    int completes;
    int fails;
  };
  const Case cases[] = {
      // rewardAfter completes fails
      {0.5, 1, 0},
      {NetworkAd::RewardGraceSeconds + 1.0, 0, 1},
  };
  for (const Case& c : cases) {
    AdsSdk sdk(Instant(1.0));
    MainQueue main;
    RewardedNetworkAd ad("unit", sdk, main.Post());
    ad.Request();
    ad.Initialize();
    main.Run(sdk, 1.0);
    ASSERT_TRUE(ad.IsLoaded());
    sdk.SetPresenter([](double, const std::function<void(bool)>&) {});  // the events come by hand
    int completes = 0, fails = 0;
    ad.Show([&] { ++completes; }, [&] { ++fails; });
    RewardBasedVideoAd& video = sdk.RewardBasedVideo();
    video.OnAdClosed();
    main.Run(sdk, c.rewardAfter);
    video.OnAdRewarded();
    main.Run(sdk, 5.0);
    EXPECT_EQ(completes, c.completes) << c.rewardAfter;
    EXPECT_EQ(fails, c.fails) << c.rewardAfter;
  }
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

// A stepped SDK keeps no time of its own: an action runs when Advance has moved its clock to the
// action's time, in time order (ties in the order posted), on the caller's thread; one that an
// action posts for now runs in that same Advance. Stop drops what is left.
TEST(AdsTest, ASteppedSdkRunsItsActionsOnlyAsItsClockIsAdvanced) {
  SdkThread thread(true);
  std::vector<std::string> ran;
  const std::thread::id caller = std::this_thread::get_id();
  const auto note = [&](const std::string& what) {
    return [&ran, &thread, caller, what] {
      EXPECT_EQ(std::this_thread::get_id(), caller) << what;
      EXPECT_TRUE(thread.IsSdkThread()) << what;
      ran.push_back(what);
    };
  };
  thread.Post(note("b at 0.5"), 0.5);
  thread.Post(note("a at 0.2"), 0.2);
  thread.Post(note("c at 0.5"), 0.5);
  thread.Post([&, note] { thread.Post(note("posted at 0.2 for now")); }, 0.2);
  thread.Post(note("d at 2"), 2.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(ran.empty()) << "real time moves no stepped clock";
  EXPECT_FALSE(thread.IsSdkThread());

  const struct {
    double advance;
    std::vector<std::string> ranBy;
  } steps[] = {
      {0.1, {}},
      {0.1, {"a at 0.2", "posted at 0.2 for now"}},
      {0.3, {"a at 0.2", "posted at 0.2 for now", "b at 0.5", "c at 0.5"}},
      {1.0, {"a at 0.2", "posted at 0.2 for now", "b at 0.5", "c at 0.5"}},
  };
  for (const auto& step : steps) {
    thread.Advance(step.advance);
    EXPECT_EQ(ran, step.ranBy) << "after advancing " << step.advance;
  }
  thread.Stop();
  thread.Advance(10);
  thread.Post(note("after the stop"));
  thread.Advance(10);
  EXPECT_EQ(ran.size(), 4U) << "a stopped SDK runs nothing more";
}

// The process ends while the SDK's thread is inside a placement's failure handler (held there a
// moment as a busy machine would): the thread is stopped and joined before the placements go, so
// it never returns into a placement that static destruction has freed.
TEST(AdsTest, TheProcessEndsCleanlyWhileTheSdksThreadIsInAPlacement) {
  const pid_t pid = fork();
  if (pid == 0) {
    Debug::SetSink([](LogLevel, std::string_view) {});
    ResetAdsSdk(Instant(0.0));  // the SDK first and the placements after it, as the game makes them
    Media::ResetForTests();
    static std::atomic<bool> inHandler{false};
    static MainQueue* main = new MainQueue;  // outlives every static, like the engine's queue
    const MainThreadPost toMain = main->Post();
    Media::Initialize(
        TheAdsSdk(),
        [toMain](std::function<void()> action, double delay) {
          toMain(std::move(action), delay);
          if (TheAdsSdk().Thread().IsSdkThread()) {
            inHandler = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
          }
        },
        AdIds{});
    for (int i = 0; i < 200 && !inHandler; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::exit(inHandler ? 0 : 3);  // static destruction, as at the game's exit
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Out-of-range values are refused with one line naming the key; the setting keeps its default,
// so no cast of a huge double to an integer is made and no wait is endless.
TEST(AdsTest, OutOfRangeSettingsAreRefusedWithOneLineNamingTheKey) {
  const AdsSdkSettings defaults;
  struct Case {
    const char* config;    // config.json text
    const char* override;  // TESSERA_ADS text
    const char* key;       // the key the one warning names
  };
  const Case cases[] = {
      // config                                    override         key
      {"", "fail=1e10", "\"fail\""},
      {"", "fail=-1", "\"fail\""},
      {"", "fail=2.5", "\"fail\""},
      {"", "seed=1e21", "\"seed\""},
      {"", "seed=-3", "\"seed\""},
      {"", "fill=nan", "\"fill\""},
      {"", "fill=2", "\"fill\""},
      {"", "delay=inf", "\"delay\""},
      {"", "delay=1e300", "\"delay\""},
      {"", "video=-inf", "\"video\""},
      {"", "closefirst=2", "\"closefirst\""},
      {"", "lag=11", "\"lag\""},
      {"", "lag=-0.1", "\"lag\""},
      {R"({"ads":{"lagSeconds":1e300}})", "", "\"lagSeconds\""},
      {R"({"ads":{"closeFirst":"yes"}})", "", "\"closeFirst\""},
      {R"({"ads":{"failFirstLoads":1e10}})", "", "\"failFirstLoads\""},
      {R"({"ads":{"failFirstLoads":-2}})", "", "\"failFirstLoads\""},
      {R"({"ads":{"seed":1e21}})", "", "\"seed\""},
      {R"({"ads":{"seed":-1}})", "", "\"seed\""},
      {R"({"ads":{"fill":1.5}})", "", "\"fill\""},
      {R"({"ads":{"loadDelaySeconds":1e300}})", "", "\"loadDelaySeconds\""},
      {R"({"ads":{"videoSeconds":-1}})", "", "\"videoSeconds\""},
  };
  for (const Case& c : cases) {
    ScopedLogCapture log;
    const AdsSdkSettings s = AdsSdkSettings::From(c.config, c.override);
    const std::string label = std::string(c.config) + c.override;
    EXPECT_EQ(s.failFirstLoads, defaults.failFirstLoads) << label;
    EXPECT_EQ(s.seed, defaults.seed) << label;
    EXPECT_EQ(s.fill, defaults.fill) << label;
    EXPECT_EQ(s.loadDelaySeconds, defaults.loadDelaySeconds) << label;
    EXPECT_EQ(s.videoSeconds, defaults.videoSeconds) << label;
    EXPECT_EQ(s.closeFirst, defaults.closeFirst) << label;
    EXPECT_EQ(s.lagSeconds, defaults.lagSeconds) << label;
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << label;
    EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
  }
}

TEST(AdsTest, SettingsAtTheEdgesOfTheirRangesAreKept) {
  ScopedLogCapture log;
  const AdsSdkSettings low = AdsSdkSettings::From(R"({"ads":{"fill":0,"failFirstLoads":2147483647}})",
                                                  "delay=0,video=86400,seed=18446744073709551615,closefirst=1,lag=10");
  EXPECT_EQ(low.fill, 0.0);
  EXPECT_EQ(low.failFirstLoads, 2147483647);
  EXPECT_EQ(low.loadDelaySeconds, 0.0);
  EXPECT_EQ(low.videoSeconds, 86400.0);
  EXPECT_EQ(low.seed, UINT64_MAX);
  EXPECT_TRUE(low.closeFirst);
  EXPECT_EQ(low.lagSeconds, 10.0);
  const AdsSdkSettings json = AdsSdkSettings::From(R"({"ads":{"seed":18446744073709551615,"failFirstLoads":3.0}})", "");
  EXPECT_EQ(json.seed, UINT64_MAX);
  EXPECT_EQ(json.failFirstLoads, 3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
