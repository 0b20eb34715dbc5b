// The win screen on the real main scene: the frame in which it opens (template clone, layout,
// first frame), and its frames while the confetti burst, the star flights and the coin burst are
// in the air — logic alone, and drawn on the headless back-end — each with its p50 and p99.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "BenchStore.h"
#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "flow/Game.h"
#include "flow/SubGame.h"
#include "persistence/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/gfx/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/LevelTemplates.h"
#include "screen_stack/StackUI.h"
#include "screens/Collector.h"
#include "screens/PrivacyStatement.h"
#include "screens/WinEffect.h"
#include "screens/WinUI.h"
#include "support/TestHarness.h"

namespace {

constexpr int LogicRounds = 60;    // win screens opened per run, logic alone
constexpr int DrawnRounds = 10;    // the same, drawn (the software renderer takes most of the time)
constexpr int FramesPerWin = 180;  // three seconds: stars, flights, coins and the burst

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

double Millis(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void Place(const char* path) { Object::Instantiate(Resources::Load<GameObject>(path))->SetActive(true); }

// Opens win screens one after another, each as a three-star win of level 30 with new stars, and
// times the opening frame and the frames that follow.
// The targets: a logic frame within half a millisecond, a drawn frame within the 8 ms of a level
// frame, and the opening frame within one frame at 60 Hz.
void RunWins(benchmark::State& state, TestHarness& h, int rounds, double frameTargetMs) {
  Scenes::RegisterAll(h.engine());
  EndScreenTemplates::RegisterAll();
  LevelTemplates::RegisterAll();
  h.engine().LoadSceneNow(0);
  if (Object::FindObjectOfType<Collector>() == nullptr) Place("Collector/Collector");
  if (Object::FindObjectOfType<WinEffect>() == nullptr) Place("WinEffect/WinEffect");
  h.Step(40);
  std::vector<double> opens, frames;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      Zelto::Settings::SetCurrentLevel(31);
      Zelto::Settings::SetReview(30, 3);
      Game::Instance()->SubGame()->SetStarOffset(3);
      const auto a = std::chrono::steady_clock::now();
      StackUI::Instance()->Show<WinUI>();
      EventDispatcher::Instance().Dispatch(EventKey::MANAGER_WIN);
      h.engine().Step(1.0 / 60.0);
      opens.push_back(Millis(a, std::chrono::steady_clock::now()));
      for (int f = 0; f < FramesPerWin; ++f) {
        const auto b = std::chrono::steady_clock::now();
        h.engine().Step(1.0 / 60.0);
        frames.push_back(Millis(b, std::chrono::steady_clock::now()));
      }
      StackUI::Instance()->Current()->Dismiss();
      h.Step(2);
    }
  }
  state.counters["open_p50_ms"] = Percentile(opens, 0.50);
  state.counters["open_p99_ms"] = Percentile(opens, 0.99);
  state.counters["open_target_p99_ms"] = 16.7;
  state.counters["frame_p50_ms"] = Percentile(frames, 0.50);
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
  state.counters["frame_target_p99_ms"] = frameTargetMs;
}

void BM_WinScreenLogic(benchmark::State& state) {
  BenchStore store;
  Random::InitState(3);
  TestHarness h;  // no renderer: each step is the logic alone
  RunWins(state, h, LogicRounds, 0.5);
}
BENCHMARK(BM_WinScreenLogic)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WinScreenDrawn(benchmark::State& state) {
  BenchStore store;
  Random::InitState(4);
  BackendOptions o;
  o.headless = true;
  o.audio = false;
  TestHarness h(CreateBackend(o), TestHarness::Options{});
  RunWins(state, h, DrawnRounds, 8.0);
}
BENCHMARK(BM_WinScreenDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
