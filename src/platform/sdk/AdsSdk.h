// The ads SDK as the game's placements use it, and our local stand-in for it. Loads and rewards
// are reported on a thread of the SDK's own, as a real network SDK does, so the placements'
// back-off and the main-thread hand-over run for real. Fill, load delay and failures are
// settings (config.json, overridable by TESSERA_ADS for tests); nothing goes to a network.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What the stand-in does with a load and a show.
struct AdsSdkSettings {
  double fill = 1.0;              // chance that a load finds a video, 0 .. 1
  double loadDelaySeconds = 1.5;  // real seconds from a load request to its answer
  int32_t failFirstLoads = 0;     // loads that fail before the fill chance applies (tests, demos)
  double videoSeconds = 5.0;      // length of a rewarded video when no presenter plays it
  uint64_t seed = 0;              // seed of the fill draws; 0 takes one from the clock
  // A watched video reports "closed" before "reward earned", as some real services do; the
  // placements must pay either way.
  bool closeFirst = false;
  // Answers come when the game's frame loop moves the SDK's clock on (Advance), on the main
  // thread, instead of on a thread of its own in real time: a headless run then sees every load
  // and reward at the same frame however loaded the machine is.
  bool stepped = false;
  // Real seconds the stand-in spends working out each answer, on top of the delay: a slow service
  // or a busy machine, so tests can show that headless play does not depend on it.
  double lagSeconds = 0;

  // Reads the "ads" object of config.json text (missing members keep their defaults), then the
  // override text: "fill=0.5,delay=0.1,fail=3,video=0,seed=7,closefirst=1,lag=0.05". A value that is not a number or
  // lies outside its range (fill 0 .. 1; delays 0 .. 86400 s; lag 0 .. 10 s; fail a whole 0 .. 2147483647; seed a whole
  // 0 .. 2^64 - 1; closefirst 0 or 1) is refused with one warning line naming the key, keeping the value before.
  static AdsSdkSettings From(std::string_view configJson, std::string_view overrideText);
};

// A load request carrying the registered test-device identifier.
struct AdRequest {
  std::string testDevice;  // device id registered as a test device; empty when none
};

// The SDK's one thread: actions run in time order, each once its time has come.
class SdkThread {
 public:
  // Stepped: no thread; the actions run in Advance, on its caller's clock.
  explicit SdkThread(bool stepped = false, double lagSeconds = 0);
  ~SdkThread();  // stops and joins; actions not yet due are dropped
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // Lets the running action finish, joins the thread and drops every action not yet run; actions
  // posted afterwards are dropped too.
  void Stop();

  void Post(std::function<void()> action, double delaySeconds = 0.0);
  // Waits until every action due by now has run (tests); false when that took over a second.
  bool WaitIdle();
  // Stepped: moves the clock on by seconds and runs every action due by then, in time order, on
  // the calling thread. Without stepping it does nothing (the thread keeps real time).
  void Advance(double seconds);
#ifdef __EMSCRIPTEN__
  bool IsSdkThread() const { return running; }
#else
  bool IsSdkThread() const { return stepped ? running : std::this_thread::get_id() == worker.get_id(); }
#endif

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Task {
    TimePoint due;
    uint64_t order;  // ties in due time keep the order of posting
    std::function<void()> action;
  };
  void Run();
  TimePoint Now() const;  // the stepped clock, else the steady clock

  std::mutex lock;
  std::condition_variable wake;
  std::vector<Task> tasks;  // kept as a min-heap on (due, order)
  uint64_t posted = 0;
  bool stopping = false;
  bool running = false;  // an action is running right now
  std::condition_variable idle;
#ifdef __EMSCRIPTEN__
  // A page has no threads: the browser's timers run the actions (RunDue), between frames.
  static void RunDueOf(void* id);
  void RunDue();
  uintptr_t pageId = 0;  // the timers find the object by it, and find nothing once it is gone
#else
  // Takes the earliest task off the queue and runs it with the lock let go; guard holds lock.
  void RunFront(std::unique_lock<std::mutex>& guard);
  void RunTask(Task& task);  // the action, after the configured lag
  double lagSeconds = 0;
  bool stepped = false;
  TimePoint steppedNow{};  // stepped: the time Advance has reached; guarded by lock
  std::thread worker;
#endif
};

// Plays a rewarded video full screen and says when it ended: earned is true when it was watched
// to the end, false when the viewer closed it early. Set by the game's overlay screen.
using VideoPresenter = std::function<void(double seconds, std::function<void(bool earned)> ended)>;

class AdsSdk;

// The SDK's single rewarded-video object. Every event fires on the SDK thread.
class RewardBasedVideoAd {
 public:
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdStarted;
  std::function<void()> OnAdRewarded;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const;
  // Presents the loaded video (through the presenter, else for videoSeconds on the SDK thread);
  // without a loaded video nothing happens.
  void Show();

 private:
  friend class AdsSdk;
  explicit RewardBasedVideoAd(AdsSdk& sdk) : sdk(sdk) {}
  AdsSdk& sdk;
  mutable std::mutex lock;
  bool loaded = false;
  bool loading = false;
};

// An interstitial, banner or native request of the stand-in: loads succeed or fail like videos,
// but nothing is ever drawn.
class SilentAd : public std::enable_shared_from_this<SilentAd> {
 public:
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show() {}
  void Hide() {}
  void Destroy();

 private:
  friend class AdsSdk;
  SilentAd(AdsSdk& sdk, std::string adUnitId) : sdk(sdk), adUnitId(std::move(adUnitId)) {}
  AdsSdk& sdk;
  std::string adUnitId;
  mutable std::mutex lock;
  bool loaded = false;
  bool destroyed = false;
};

class AdsSdk {
 public:
  explicit AdsSdk(AdsSdkSettings settings);
  ~AdsSdk();
  // Stops and joins the SDK's thread: no event fires after it, so what the events call into may
  // go. The placements are destroyed only after this.
  void Stop();

  void Initialize(const std::string& applicationId);  // logs "[Ads] Initialized"
  void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground = pause; }
  RewardBasedVideoAd& RewardBasedVideo() { return *video; }
  std::shared_ptr<SilentAd> CreateAd(const std::string& adUnitId);  // interstitial, banner view or native ad

  void SetPresenter(VideoPresenter presenter);
  const AdsSdkSettings& Settings() const { return settings; }
  SdkThread& Thread() { return *thread; }

  // Decides one load: a scripted outcome first, then the forced failures, then the fill chance.
  bool NextLoadFills();
  // Fixes the outcomes of the next loads (true: filled), ahead of the settings; for tests.
  void ScriptLoads(std::vector<bool> outcomes);

  std::atomic<int32_t> loadsRequested{0};  // loads asked for so far, all kinds

 private:
  friend class RewardBasedVideoAd;
  AdsSdkSettings settings;
  bool pauseOnBackground = false;
  std::mutex lock;  // guards the fill source and the presenter
  uint64_t fillState;
  int32_t failuresLeft;
  std::vector<bool> script;  // scripted outcomes, next first
  VideoPresenter presenter;
  std::unique_ptr<RewardBasedVideoAd> video;
  std::unique_ptr<SdkThread> thread;  // last member: joined first, before the rest goes
};

// The process's ads SDK, made on first use with the settings of TESSERA_ADS alone; the app
// replaces it at start with the settings of config.json and TESSERA_ADS.
AdsSdk& TheAdsSdk();
// Replaces it; the previous one is joined and destroyed, so call it only while no placement is
// waiting on an answer (at start, or between tests).
void ResetAdsSdk(AdsSdkSettings settings);
// Stops the installed SDK's thread, if one is installed and still there (at exit: before the
// placements its events call into are destroyed).
void StopAdsSdk();
