// The game left alone in a window drawn in software (as under Xvfb, where there is no GPU), with
// sound on: the share of one core and the kernel's context switches per second of every thread
// of the process, for a level in play with only the clock running, the same level left alone
// past the booster reminder (its buttons shake every second), and the pause screen with its
// music. The real main scene on the real frame loop (Engine::Tick). When the X server is ours to
// see (/proc), its share of a core is reported too. Needs a display: scripts/bench.sh runs it
// under `xvfb-run -a` when there is none.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "BenchStore.h"
#include "core/Random.h"
#include "flow/Game.h"
#include "flow/SubGame.h"
#include "model/GameData.h"
#include "persistence/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "screen_stack/StackUI.h"
#include "screens/PrivacyStatement.h"

namespace {

constexpr double SettleSeconds = 3.0;     // the level loads and its tiles fly in
constexpr double ClockOnlySeconds = 5.0;  // ends before the reminder's ten idle seconds
constexpr double ReminderSeconds = 10.5;  // from the level's load to past the reminder's first shake
constexpr double LeftAloneSeconds = 30.0;
constexpr double PauseSeconds = 10.0;

// A player past the first minute, at a generated level (past the authored list: no
// introduction screen).
struct Scope {
  BenchStore store;
  Scope() { Zelto::Settings::SetCurrentLevel(60); }
};

double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The kernel's context switches, voluntary and not, of every thread of this process: each is a
// wake-up of some thread (the loop, the audio device's, the store's) or a preemption.
long long ContextSwitches() {
  long long total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
        total += std::atoll(line.c_str() + line.find(':') + 1);
    }
  }
  return total;
}

// The X server of $DISPLAY when it runs on this machine as a process we can read (Xvfb started by
// xvfb-run): its pid, or -1.
int XServerPid() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display != ':') return -1;
  const std::string wanted = std::string(display).substr(0, std::string(display).find('.'));
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::stringstream split(all);
    for (std::string arg; std::getline(split, arg, '\0');) args.push_back(arg);
    if (args.empty()) continue;
    const std::string program = std::filesystem::path(args[0]).filename().string();
    if (program != "Xvfb" && program != "Xorg" && program != "X") continue;
    for (const std::string& arg : args)
      if (arg == wanted) return std::atoi(name.c_str());
  }
  return -1;
}

// CPU seconds of a process, all its threads, from the scheduler's nanosecond counts
// (/proc/PID/task/*/schedstat; the 10 ms ticks of /proc/PID/stat are too coarse for a server
// that runs a millisecond a second); -1 when unreadable.
double ProcessCpuSeconds(int pid) {
  if (pid <= 0) return -1;
  std::error_code error;
  long long ns = 0;
  bool read = false;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "schedstat");
    long long onCpu = 0;
    if (in >> onCpu) {
      ns += onCpu;
      read = true;
    }
  }
  return read ? static_cast<double>(ns) / 1e9 : -1;
}

// Runs the real loop until the wall clock passes `seconds` from now. A loop at rest sleeps until
// input, which never comes here: a thread of ours wakes it at the end, as a tap would.
void RunFor(Engine& engine, double seconds, int* loops = nullptr) {
  const double until = WallSeconds() + seconds;
  const IBackend::WakeFunction wake = engine.GetBackend()->Waker();
  std::mutex lock;
  std::condition_variable stopped;
  bool done = false;
  std::thread alarm([&] {
    std::unique_lock<std::mutex> held(lock);
    while (!done && WallSeconds() < until)
      stopped.wait_for(held, std::chrono::duration<double>(std::max(0.0, until - WallSeconds())));
    if (!done && wake != nullptr) wake();
  });
  while (WallSeconds() < until && engine.Tick())
    if (loops != nullptr) ++*loops;
  {
    const std::lock_guard<std::mutex> held(lock);
    done = true;
  }
  stopped.notify_all();
  alarm.join();
}

float ClockLeft() {
  const Game* game = Game::TryInstance();
  const SubGame* sub = game != nullptr ? game->SubGame() : nullptr;
  return sub != nullptr && sub->GameData() != nullptr ? sub->GameData()->Time() : -1.0f;
}

enum class Rest { ClockOnly, LeftAlone, Paused };

struct Targets {
  double cpuPct;
  double wakeupsPerS;
  double xCpuPct;
};

// Under twice today's figures (clock only 0.11 %, 5.6/s, X 0.03 %; left alone 0.42 %, 26/s,
// X 0.10 %; paused 0.019 %, 1.8/s, X 0.001 % on one core of the studio's build machine), so that
// a change that doubles the cost fails.
Targets TargetsFor(Rest rest) {
  switch (rest) {
    case Rest::ClockOnly:
      return {0.2, 10, 0.05};
    case Rest::LeftAlone:
      return {0.8, 50, 0.19};
    case Rest::Paused:
      return {0.03, 3, 0.01};
  }
  return {};
}

void RunAtRest(benchmark::State& state, Rest rest) {
  Scope scope;
  Random::InitState(8);
  // Sound on, into nothing: the dummy driver mixes at real speed with its own thread, as on a
  // machine without a sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  BackendOptions options;
  options.audio = true;
  options.software = true;  // the figure is the software renderer's (Xvfb has no GPU)
  std::unique_ptr<IBackend> backend = CreateBackend(options);
  if (backend == nullptr) {
    state.SkipWithError("no display: run under xvfb-run -a");
    return;
  }
  const Vector2 screen = backend->Renderer().ScreenSize();
  Engine engine(Engine::Settings{static_cast<int>(screen.x), static_cast<int>(screen.y)});
  engine.SetBackend(backend.get());
  Scenes::RegisterAll(engine);
  engine.LoadSceneNow(0);
  const double loaded = WallSeconds();
  RunFor(engine, SettleSeconds);
  if (CloseOpeningScreens()) RunFor(engine, SettleSeconds);
  const Game* game = Game::TryInstance();
  if (game == nullptr || game->SubGame() == nullptr || game->SubGame()->SquareViews.empty()) {
    state.SkipWithError("no level in play");
    return;
  }
  double seconds = ClockOnlySeconds;
  if (rest == Rest::LeftAlone) {
    RunFor(engine, std::max(0.0, loaded + ReminderSeconds - WallSeconds()));
    seconds = LeftAloneSeconds;
  } else if (rest == Rest::Paused) {
    StackUI::Instance()->Show("PauseUI", {}, false, true);
    RunFor(engine, 1.5);  // the screen's opening animation
    seconds = PauseSeconds;
  }
  const int xServer = XServerPid();
  double cpu = 0, loopCpu = 0, wall = 0, clock = 0, xCpu = 0;
  long long switches = 0;
  int loops = 0, draws = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double loop0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double x0 = ProcessCpuSeconds(xServer);
    const long long switches0 = ContextSwitches();
    const double wall0 = WallSeconds();
    const int draws0 = engine.DrawCount();
    const float clock0 = ClockLeft();
    RunFor(engine, seconds, &loops);
    cpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    loopCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - loop0;
    switches += ContextSwitches() - switches0;
    if (x0 >= 0) xCpu += ProcessCpuSeconds(xServer) - x0;
    wall += WallSeconds() - wall0;
    draws += engine.DrawCount() - draws0;
    clock += clock0 - ClockLeft();
  }
  const Targets target = TargetsFor(rest);
  state.counters["cpu_pct"] = cpu / wall * 100;  // every thread of the process
  state.counters["target_cpu_pct"] = target.cpuPct;
  state.counters["wakeups_per_s"] = static_cast<double>(switches) / wall;  // every thread's context switches
  state.counters["target_wakeups_per_s"] = target.wakeupsPerS;
  state.counters["loop_cpu_pct"] = loopCpu / wall * 100;  // the main loop's thread alone
  state.counters["loops_per_s"] = loops / wall;           // the main loop's own wake-ups
  state.counters["draws_per_s"] = draws / wall;
  if (xServer > 0) {
    state.counters["x_cpu_pct"] = xCpu / wall * 100;
    state.counters["target_x_cpu_pct"] = target.xCpuPct;
  }
  // Seconds the level's clock ran while measured: about the wall time in play, 0 paused.
  state.counters["clock_s"] = clock;
  // What kept the loop awake at the end, when something did: the first place to look.
  if (const std::string reason = engine.AwakeReason(); !reason.empty()) state.SetLabel("awake: " + reason);
}

void BM_RestLevelInPlay(benchmark::State& state) { RunAtRest(state, Rest::ClockOnly); }
BENCHMARK(BM_RestLevelInPlay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelLeftAlone(benchmark::State& state) { RunAtRest(state, Rest::LeftAlone); }
BENCHMARK(BM_LevelLeftAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestPauseScreen(benchmark::State& state) { RunAtRest(state, Rest::Paused); }
BENCHMARK(BM_RestPauseScreen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
