// The local ads stand-in. Its answers come from its own thread after the configured delay, and
// its fill draws from its own random state, so the game's random source is never touched.
#include "platform/sdk/AdsSdk.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>
#endif

#include "core/Debug.h"

namespace {

bool TaskLater(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

AdsSdkSettings AdsSdkSettings::From(std::string_view configJson, std::string_view overrideText) {
  AdsSdkSettings s;
  if (!configJson.empty()) {
    const nlohmann::json doc = nlohmann::json::parse(configJson, nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.contains("ads") && doc["ads"].is_object()) {
      const auto& ads = doc["ads"];
      auto number = [&](const char* key, auto& out) {
        if (!ads.contains(key)) return;
        if (ads[key].is_number())
          out = ads[key].get<std::remove_reference_t<decltype(out)>>();
        else
          Debug::LogWarning(std::string("[Ads] config: \"") + key + "\" is not a number");
      };
      number("fill", s.fill);
      number("loadDelaySeconds", s.loadDelaySeconds);
      number("failFirstLoads", s.failFirstLoads);
      number("videoSeconds", s.videoSeconds);
      number("seed", s.seed);
    }
  }
  size_t start = 0;
  while (start < overrideText.size()) {
    size_t end = overrideText.find(',', start);
    if (end == std::string_view::npos) end = overrideText.size();
    const std::string_view item = overrideText.substr(start, end - start);
    start = end + 1;
    const size_t eq = item.find('=');
    if (item.empty()) continue;
    const std::string key(item.substr(0, eq));
    const std::string value(eq == std::string_view::npos ? "" : item.substr(eq + 1));
    char* stop = nullptr;
    const double v = std::strtod(value.c_str(), &stop);
    if (value.empty() || stop == nullptr || *stop != '\0' || v < 0) {
      Debug::LogWarning("[Ads] TESSERA_ADS: skipped \"" + std::string(item) + "\"");
      continue;
    }
    if (key == "fill")
      s.fill = std::min(v, 1.0);
    else if (key == "delay")
      s.loadDelaySeconds = v;
    else if (key == "fail")
      s.failFirstLoads = static_cast<int32_t>(v);
    else if (key == "video")
      s.videoSeconds = v;
    else if (key == "seed")
      s.seed = static_cast<uint64_t>(v);
    else
      Debug::LogWarning("[Ads] TESSERA_ADS: unknown setting \"" + key + "\"");
  }
  s.fill = std::clamp(s.fill, 0.0, 1.0);
  s.loadDelaySeconds = std::max(0.0, s.loadDelaySeconds);
  s.videoSeconds = std::max(0.0, s.videoSeconds);
  return s;
}

// ---- SdkThread ----

#ifdef __EMSCRIPTEN__

namespace {
std::map<uintptr_t, SdkThread*>& LiveSdkThreads() {
  static std::map<uintptr_t, SdkThread*> live;
  return live;
}
uintptr_t nextSdkThreadId = 1;
}  // namespace

SdkThread::SdkThread() : pageId(nextSdkThreadId++) { LiveSdkThreads()[pageId] = this; }

SdkThread::~SdkThread() { LiveSdkThreads().erase(pageId); }

void SdkThread::Post(std::function<void()> action, double delaySeconds) {
  const double delay = std::max(0.0, delaySeconds);
  const auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(delay));
  tasks.push_back(Task{due, posted++, std::move(action)});
  std::push_heap(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return TaskLater(a, b); });
  // A millisecond late rather than early: a timer that fires before the due time runs nothing.
  emscripten_async_call(&SdkThread::RunDueOf, reinterpret_cast<void*>(pageId), static_cast<int>(delay * 1000) + 1);
}

void SdkThread::RunDueOf(void* id) {
  const auto it = LiveSdkThreads().find(reinterpret_cast<uintptr_t>(id));
  if (it != LiveSdkThreads().end()) it->second->RunDue();
}

void SdkThread::RunDue() {
  while (!tasks.empty() && tasks.front().due <= std::chrono::steady_clock::now()) {
    std::pop_heap(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return TaskLater(a, b); });
    Task task = std::move(tasks.back());
    tasks.pop_back();
    running = true;
    task.action();
    running = false;
  }
}

bool SdkThread::WaitIdle() {
  RunDue();
  return true;
}

#else

SdkThread::SdkThread() : worker([this] { Run(); }) {}

SdkThread::~SdkThread() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void SdkThread::Post(std::function<void()> action, double delaySeconds) {
  const auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  {
    std::lock_guard guard(lock);
    tasks.push_back(Task{due, posted++, std::move(action)});
    std::push_heap(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return TaskLater(a, b); });
  }
  wake.notify_all();
}

void SdkThread::Run() {
  std::unique_lock guard(lock);
  for (;;) {
    if (stopping) return;
    if (tasks.empty()) {
      idle.notify_all();
      wake.wait(guard);
      continue;
    }
    const auto due = tasks.front().due;
    if (std::chrono::steady_clock::now() < due) {
      idle.notify_all();
      wake.wait_until(guard, due);
      continue;
    }
    std::pop_heap(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return TaskLater(a, b); });
    Task task = std::move(tasks.back());
    tasks.pop_back();
    running = true;
    guard.unlock();
    task.action();
    guard.lock();
    running = false;
    idle.notify_all();
  }
}

bool SdkThread::WaitIdle() {
  std::unique_lock guard(lock);
  return idle.wait_for(guard, std::chrono::seconds(1), [this] {
    const bool dueNow = !tasks.empty() && tasks.front().due <= std::chrono::steady_clock::now();
    return !running && !dueNow;
  });
}

#endif

// ---- AdsSdk ----

AdsSdk::AdsSdk(AdsSdkSettings settings_)
    : settings(settings_),
      fillState(settings_.seed != 0
                    ? settings_.seed
                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())),
      failuresLeft(settings_.failFirstLoads),
      video(new RewardBasedVideoAd(*this)),
      thread(std::make_unique<SdkThread>()) {}

AdsSdk::~AdsSdk() { thread.reset(); }

void AdsSdk::Initialize(const std::string& applicationId) {
  Debug::Log(applicationId.empty() ? std::string("[Ads] Initialized") : "[Ads] Initialized for " + applicationId);
}

std::shared_ptr<SilentAd> AdsSdk::CreateAd(const std::string& adUnitId) {
  return std::shared_ptr<SilentAd>(new SilentAd(*this, adUnitId));
}

void AdsSdk::SetPresenter(VideoPresenter presenter_) {
  std::lock_guard guard(lock);
  presenter = std::move(presenter_);
}

void AdsSdk::ScriptLoads(std::vector<bool> outcomes) {
  std::lock_guard guard(lock);
  script.assign(outcomes.rbegin(), outcomes.rend());
}

bool AdsSdk::NextLoadFills() {
  std::lock_guard guard(lock);
  if (!script.empty()) {
    const bool fills = script.back();
    script.pop_back();
    return fills;
  }
  if (failuresLeft > 0) {
    --failuresLeft;
    return false;
  }
  if (settings.fill >= 1.0) return true;
  const double u = static_cast<double>(SplitMix(fillState) >> 11) * (1.0 / 9007199254740992.0);
  return u < settings.fill;
}

// ---- RewardBasedVideoAd ----

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string&) {
  {
    std::lock_guard guard(lock);
    if (loaded || loading) return;  // one video at a time, as the SDK keeps one
    loading = true;
  }
  ++sdk.loadsRequested;
  sdk.Thread().Post(
      [this] {
        const bool fills = sdk.NextLoadFills();
        {
          std::lock_guard guard(lock);
          loading = false;
          loaded = fills;
        }
        if (fills) {
          if (OnAdLoaded) OnAdLoaded();
        } else if (OnAdFailedToLoad) {
          OnAdFailedToLoad("No fill");
        }
      },
      sdk.Settings().loadDelaySeconds);
}

bool RewardBasedVideoAd::IsLoaded() const {
  std::lock_guard guard(lock);
  return loaded;
}

void RewardBasedVideoAd::Show() {
  {
    std::lock_guard guard(lock);
    if (!loaded) return;
    loaded = false;  // a video plays once
  }
  auto ended = [this](bool earned) {
    sdk.Thread().Post([this, earned] {
      if (earned && OnAdRewarded) OnAdRewarded();
      if (OnAdClosed) OnAdClosed();
    });
  };
  VideoPresenter presenter;
  {
    std::lock_guard guard(sdk.lock);
    presenter = sdk.presenter;
  }
  sdk.Thread().Post([this] {
    if (OnAdOpening) OnAdOpening();
    if (OnAdStarted) OnAdStarted();
  });
  if (presenter) {
    presenter(sdk.Settings().videoSeconds, ended);
  } else {
    sdk.Thread().Post([ended] { ended(true); }, sdk.Settings().videoSeconds);
  }
}

// ---- SilentAd ----

void SilentAd::LoadAd(const AdRequest&) {
  ++sdk.loadsRequested;
  // The answer keeps the ad alive until it has been given, whoever lets go of it meanwhile.
  sdk.Thread().Post(
      [this, self = shared_from_this()] {
        const bool fills = sdk.NextLoadFills();
        {
          std::lock_guard guard(lock);
          if (destroyed) return;
          loaded = fills;
        }
        if (fills) {
          if (OnAdLoaded) OnAdLoaded();
        } else if (OnAdFailedToLoad) {
          OnAdFailedToLoad("No fill");
        }
      },
      sdk.Settings().loadDelaySeconds);
}

bool SilentAd::IsLoaded() const {
  std::lock_guard guard(lock);
  return loaded && !destroyed;
}

void SilentAd::Destroy() {
  std::lock_guard guard(lock);
  destroyed = true;
  loaded = false;
}

// ---- the process's SDK ----

namespace {
std::unique_ptr<AdsSdk>& Installed() {
  static std::unique_ptr<AdsSdk> sdk;
  return sdk;
}
}  // namespace

AdsSdk& TheAdsSdk() {
  auto& sdk = Installed();
  if (sdk == nullptr) {
    const char* env = std::getenv("TESSERA_ADS");
    sdk = std::make_unique<AdsSdk>(AdsSdkSettings::From("", env != nullptr ? env : ""));
  }
  return *sdk;
}

void ResetAdsSdk(AdsSdkSettings settings) {
  Installed().reset();
  Installed() = std::make_unique<AdsSdk>(settings);
}
