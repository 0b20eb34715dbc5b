// The game at rest in a window drawn in software (as under Xvfb, where there is no GPU): the
// share of one core and the loop's wake-ups per second of a level in play with only the clock
// running, and of the pause screen. The real main scene on the real frame loop (Engine::Tick).
// Needs a display: scripts/bench.sh runs it under `xvfb-run -a` when there is none.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <filesystem>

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

constexpr double SettleSeconds = 3.0;   // the level loads and its tiles fly in
constexpr double MeasureSeconds = 5.0;  // the window at rest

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

void RunFor(Engine& engine, double seconds) {
  const double until = WallSeconds() + seconds;
  while (WallSeconds() < until && engine.Tick()) {
  }
}

float ClockLeft() {
  const Game* game = Game::Instance();
  const SubGame* sub = game != nullptr ? game->SubGame() : nullptr;
  return sub != nullptr && sub->GameData() != nullptr ? sub->GameData()->Time() : -1.0f;
}

void RunAtRest(benchmark::State& state, bool paused) {
  Scope scope;
  Random::InitState(8);
  BackendOptions options;
  options.audio = false;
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
  RunFor(engine, SettleSeconds);
  if (CloseOpeningScreens()) RunFor(engine, SettleSeconds);
  const Game* game = Game::Instance();
  if (game == nullptr || game->SubGame() == nullptr || game->SubGame()->SquareViews.empty()) {
    state.SkipWithError("no level in play");
    return;
  }
  if (paused) {
    StackUI::Instance()->Show("PauseUI", {}, false, true);
    RunFor(engine, 1.5);  // the screen's opening animation
  }
  double cpu = 0, loopCpu = 0, wall = 0, clock = 0;
  int wakeups = 0, draws = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double loop0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double wall0 = WallSeconds();
    const int draws0 = engine.DrawCount();
    const float clock0 = ClockLeft();
    while (WallSeconds() - wall0 < MeasureSeconds && engine.Tick()) ++wakeups;
    cpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    loopCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - loop0;
    wall += WallSeconds() - wall0;
    draws += engine.DrawCount() - draws0;
    clock += clock0 - ClockLeft();
  }
  state.counters["cpu_pct"] = cpu / wall * 100;           // every thread of the process
  state.counters["loop_cpu_pct"] = loopCpu / wall * 100;  // the main loop's thread alone
  state.counters["target_cpu_pct"] = paused ? 0.2 : 2.0;
  state.counters["wakeups_per_s"] = wakeups / wall;
  if (paused) state.counters["target_wakeups_per_s"] = 5;
  state.counters["draws_per_s"] = draws / wall;
  // Seconds the level's clock ran while measured: about the wall time in play, 0 paused.
  state.counters["clock_s"] = clock;
  // What kept the loop awake at the end, when something did: the first place to look.
  if (const std::string reason = engine.AwakeReason(); !reason.empty()) state.SetLabel("awake: " + reason);
}

void BM_RestLevelInPlay(benchmark::State& state) { RunAtRest(state, false); }
BENCHMARK(BM_RestLevelInPlay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestPauseScreen(benchmark::State& state) { RunAtRest(state, true); }
BENCHMARK(BM_RestPauseScreen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
