// The local ads stand-in. Its answers come from its own thread after the configured delay, and
// its fill draws from its own random state, so the game's random source is never touched.
#include "platform/sdk/AdsSdk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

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

namespace {

// What each setting accepts. Anything else (out of range, not finite, a fraction where a count
// is meant) is refused with one line naming the key, and the setting keeps the value it had:
// a cast of an out-of-range double to an integer, or an endless delay, is never made.
struct Range {
  double low;
  double high;
  uint64_t wholeHigh;  // the largest whole value for a count or a seed; 0 for a real number
  const char* text;    // the range as the warning states it
};

constexpr Range FillRange{0, 1, 0, "a number from 0 to 1"};
constexpr Range SecondsRange{0, 86400, 0, "seconds from 0 to 86400"};  // a day: longer is a slip
constexpr Range LagRange{0, 10, 0, "seconds from 0 to 10"};            // every answer waits it: keep it short
constexpr Range FailRange{0, 2147483647, 2147483647, "a whole number from 0 to 2147483647"};
constexpr Range FlagRange{0, 1, 1, "0 or 1"};
constexpr Range SeedRange{0, 18446744073709551615.0, UINT64_MAX, "a whole number from 0 to 18446744073709551615"};

constexpr double MaxExactWhole = 9007199254740992.0;  // 2^53: whole doubles up to here are exact

std::optional<double> Real(double v, const Range& range) {
  if (!std::isfinite(v) || v < range.low || v > range.high) return std::nullopt;
  return v;
}

std::optional<uint64_t> WholeFromDouble(double v, const Range& range) {
  if (!std::isfinite(v) || v < 0 || v != std::floor(v) || v > MaxExactWhole) return std::nullopt;
  const auto whole = static_cast<uint64_t>(v);
  if (whole > range.wholeHigh) return std::nullopt;
  return whole;
}

// Whole numbers written as digits are read exactly (a seed may need all 64 bits), others as a double.
std::optional<uint64_t> WholeFromText(const std::string& text, const Range& range) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && end == text.data() + text.size()) {
    if (value > range.wholeHigh) return std::nullopt;
    return value;
  }
  char* stop = nullptr;
  const double v = std::strtod(text.c_str(), &stop);
  if (text.empty() || stop == nullptr || *stop != '\0') return std::nullopt;
  return WholeFromDouble(v, range);
}

std::optional<uint64_t> WholeFromJson(const nlohmann::json& v, const Range& range) {
  if (v.is_number_unsigned()) {
    const auto whole = v.get<uint64_t>();
    if (whole > range.wholeHigh) return std::nullopt;
    return whole;
  }
  if (v.is_number_integer()) {
    const auto whole = v.get<int64_t>();
    if (whole < 0 || static_cast<uint64_t>(whole) > range.wholeHigh) return std::nullopt;
    return static_cast<uint64_t>(whole);
  }
  return WholeFromDouble(v.get<double>(), range);
}

void Refuse(const char* where, const std::string& key, const std::string& value, const Range& range) {
  Debug::LogWarning(Debug::Format("[Ads] {0}: \"{1}\" must be {2}; {3} is ignored", {where, key, range.text, value}));
}

}  // namespace

AdsSdkSettings AdsSdkSettings::From(std::string_view configJson, std::string_view overrideText) {
  AdsSdkSettings s;
  // A whole-number setting, whatever its type, and a real one, each with its range.
  const auto setWhole = [](auto& out, std::optional<uint64_t> v) {
    if (v) out = static_cast<std::remove_reference_t<decltype(out)>>(*v);
    return v.has_value();
  };
  const auto setReal = [](double& out, std::optional<double> v) {
    if (v) out = *v;
    return v.has_value();
  };
  if (!configJson.empty()) {
    const nlohmann::json doc = nlohmann::json::parse(configJson, nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.contains("ads") && doc["ads"].is_object()) {
      const auto& ads = doc["ads"];
      const auto number = [&](const char* key, auto& out, const Range& range) {
        if (!ads.contains(key)) return;
        const nlohmann::json& v = ads[key];
        if (!v.is_number()) {
          Debug::LogWarning(std::string("[Ads] config: \"") + key + "\" is not a number");
          return;
        }
        bool ok = false;
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(out)>, double>) {
          ok = setReal(out, Real(v.get<double>(), range));
        } else {
          ok = setWhole(out, WholeFromJson(v, range));
        }
        if (!ok) Refuse("config", key, v.dump(), range);
      };
      number("fill", s.fill, FillRange);
      number("loadDelaySeconds", s.loadDelaySeconds, SecondsRange);
      number("failFirstLoads", s.failFirstLoads, FailRange);
      number("videoSeconds", s.videoSeconds, SecondsRange);
      number("seed", s.seed, SeedRange);
      number("lagSeconds", s.lagSeconds, LagRange);
      if (ads.contains("closeFirst")) {
        const nlohmann::json& v = ads["closeFirst"];
        if (v.is_boolean()) {
          s.closeFirst = v.get<bool>();
        } else if (const auto flag = v.is_number() ? WholeFromJson(v, FlagRange) : std::nullopt) {
          s.closeFirst = *flag == 1;
        } else {
          Refuse("config", "closeFirst", v.dump(), FlagRange);
        }
      }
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
    if (value.empty() || stop == nullptr || *stop != '\0') {
      Debug::LogWarning("[Ads] TESSERA_ADS: skipped \"" + std::string(item) + "\"");
      continue;
    }
    bool ok = true;
    const Range* range = nullptr;
    if (key == "fill") {
      range = &FillRange;
      ok = setReal(s.fill, Real(v, FillRange));
    } else if (key == "delay") {
      range = &SecondsRange;
      ok = setReal(s.loadDelaySeconds, Real(v, SecondsRange));
    } else if (key == "fail") {
      range = &FailRange;
      ok = setWhole(s.failFirstLoads, WholeFromText(value, FailRange));
    } else if (key == "video") {
      range = &SecondsRange;
      ok = setReal(s.videoSeconds, Real(v, SecondsRange));
    } else if (key == "seed") {
      range = &SeedRange;
      ok = setWhole(s.seed, WholeFromText(value, SeedRange));
    } else if (key == "lag") {
      range = &LagRange;
      ok = setReal(s.lagSeconds, Real(v, LagRange));
    } else if (key == "closefirst") {
      range = &FlagRange;
      const auto flag = WholeFromText(value, FlagRange);
      if (flag) s.closeFirst = *flag == 1;
      ok = flag.has_value();
    } else {
      Debug::LogWarning("[Ads] TESSERA_ADS: unknown setting \"" + key + "\"");
    }
    if (!ok) Refuse("TESSERA_ADS", key, value, *range);
  }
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

SdkThread::SdkThread(bool, double) : pageId(nextSdkThreadId++) { LiveSdkThreads()[pageId] = this; }

SdkThread::~SdkThread() { LiveSdkThreads().erase(pageId); }

// In the page the SDK's work runs on the browser's timers, not on a thread: stopping it drops what
// is still due, and a timer that fires later finds no SDK to run.
void SdkThread::Stop() {
  tasks.clear();
  LiveSdkThreads().erase(pageId);
}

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

void SdkThread::Advance(double) {}  // the page's timers keep the time

#else

SdkThread::SdkThread(bool stepped_, double lagSeconds_) : lagSeconds(lagSeconds_), stepped(stepped_) {
  if (!stepped) worker = std::thread([this] { Run(); });
}

SdkThread::~SdkThread() { Stop(); }

SdkThread::TimePoint SdkThread::Now() const { return stepped ? steppedNow : std::chrono::steady_clock::now(); }

void SdkThread::Stop() {
  std::vector<Task> dropped;
  {
    std::lock_guard guard(lock);
    stopping = true;
    if (stepped) dropped.swap(tasks);  // nothing runs them any more; let go of what they hold
  }
  wake.notify_all();
  if (worker.joinable() && !IsSdkThread()) worker.join();
}

void SdkThread::Post(std::function<void()> action, double delaySeconds) {
  const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  {
    std::lock_guard guard(lock);
    if (stopping) return;  // a stopped SDK answers nothing more
    tasks.push_back(Task{Now() + delay, posted++, std::move(action)});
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
    RunFront(guard);
    idle.notify_all();
  }
}

void SdkThread::Advance(double seconds) {
  if (!stepped) return;
  std::unique_lock guard(lock);
  steppedNow += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(0.0, seconds)));
  // What an action posts for now runs in this same call, as the thread would run it at once.
  while (!stopping && !tasks.empty() && tasks.front().due <= steppedNow) {
    RunFront(guard);
  }
}

void SdkThread::RunFront(std::unique_lock<std::mutex>& guard) {
  std::pop_heap(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return TaskLater(a, b); });
  Task task = std::move(tasks.back());
  tasks.pop_back();
  running = true;
  guard.unlock();
  RunTask(task);
  guard.lock();
  running = false;
}

void SdkThread::RunTask(Task& task) {
  if (lagSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(lagSeconds));
  task.action();
}

bool SdkThread::WaitIdle() {
  if (stepped) {
    Advance(0);
    return true;
  }
  std::unique_lock guard(lock);
  return idle.wait_for(guard, std::chrono::seconds(1), [this] {
    const bool dueNow = !tasks.empty() && tasks.front().due <= Now();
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
      thread(std::make_unique<SdkThread>(settings_.stepped, settings_.lagSeconds)) {}

AdsSdk::~AdsSdk() {
  // Joined while the thread object is still there: the last action may still post to it.
  thread->Stop();
  thread.reset();
}

void AdsSdk::Stop() { thread->Stop(); }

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
      if (sdk.Settings().closeFirst) {
        if (OnAdClosed) OnAdClosed();
        if (earned && OnAdRewarded) OnAdRewarded();
        return;
      }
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
// The installed SDK as a plain pointer too: it can be read at any moment of the process's exit,
// also after the owner below has gone (it is cleared first).
AdsSdk* installedSdk = nullptr;

struct InstalledSdk {
  std::unique_ptr<AdsSdk> sdk;
  ~InstalledSdk() { installedSdk = nullptr; }
};

std::unique_ptr<AdsSdk>& Installed() {
  static InstalledSdk installed;
  return installed.sdk;
}
}  // namespace

void StopAdsSdk() {
  if (installedSdk != nullptr) installedSdk->Stop();
}

AdsSdk& TheAdsSdk() {
  auto& sdk = Installed();
  if (sdk == nullptr) {
    const char* env = std::getenv("TESSERA_ADS");
    sdk = std::make_unique<AdsSdk>(AdsSdkSettings::From("", env != nullptr ? env : ""));
    installedSdk = sdk.get();
  }
  return *sdk;
}

void ResetAdsSdk(AdsSdkSettings settings) {
  installedSdk = nullptr;
  Installed().reset();
  Installed() = std::make_unique<AdsSdk>(settings);
  installedSdk = Installed().get();
}
