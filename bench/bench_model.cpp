// How long a generated level takes to build at level load, and what one cover update costs.
// Every figure is printed with its p50 and p99 (and the tries per accepted board).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Random.h"
#include "model/GameData.h"
#include "model/GameResource.h"

namespace {

constexpr int32_t FaceCount = 49;    // a skin of 48 faces, as the game ships
constexpr int32_t LevelPlayed = 20;  // past the authored list, so the cap of two per face applies
constexpr size_t SamplesPerKind = 400;

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// GetData picks 3 or 4 layers itself, so boards are built until each kind has its samples
// and timed one by one.
void BM_GeneratedLevel(benchmark::State& state) {
  const auto layers = static_cast<size_t>(state.range(0));
  Random::InitState(12345);
  std::vector<double> millis, tries;
  for (auto _ : state) {
    while (millis.size() < SamplesPerKind) {
      const auto start = std::chrono::steady_clock::now();
      GameData board = GameResource::GetData();
      board.AddValues(LevelPlayed, FaceCount);
      const auto stop = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(board.boardDatas.data());
      if (board.boardDatas.size() != layers) continue;
      millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      tries.push_back(static_cast<double>(GameResource::lastTries));
    }
  }
  state.counters["p50_ms"] = Percentile(millis, 0.50);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["tries_p50"] = Percentile(tries, 0.50);
  state.counters["tries_p99"] = Percentile(tries, 0.99);
  // The cost of one try, the figure the draw count per try bounds from below.
  double totalMs = 0, totalTries = 0;
  for (double m : millis) totalMs += m;
  for (double t : tries) totalTries += t;
  state.counters["ns_per_try"] = totalTries > 0 ? totalMs * 1e6 / totalTries : 0;
  state.counters["target_p99_ms"] = layers == 3 ? 2.5 : 0.4;
}
BENCHMARK(BM_GeneratedLevel)->Arg(3)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

// The largest 4-layer board among many generated ones: the worst case of a cover update after
// each tap.
GameData LargestFourLayerBoard() {
  Random::InitState(777);
  GameData best;
  int32_t most = -1;
  for (int i = 0; i < 300; ++i) {
    GameData candidate;
    candidate.BuildRandomLayers(4);
    if (candidate.SquareCount() > most) {
      most = candidate.SquareCount();
      best = std::move(candidate);
    }
  }
  return best;
}

void BM_UpdateActiveSquare(benchmark::State& state) {
  GameData board = LargestFourLayerBoard();
  constexpr int Rounds = 20000;
  std::vector<double> nanos;
  nanos.reserve(Rounds);
  for (auto _ : state) {
    nanos.clear();
    for (int i = 0; i < Rounds; ++i) {
      const auto start = std::chrono::steady_clock::now();
      board.UpdateActiveSquare();
      const auto stop = std::chrono::steady_clock::now();
      benchmark::ClobberMemory();
      nanos.push_back(std::chrono::duration<double, std::nano>(stop - start).count());
    }
  }
  state.counters["tiles"] = board.SquareCount();
  state.counters["p50_us"] = Percentile(nanos, 0.50) / 1000.0;
  state.counters["p99_us"] = Percentile(nanos, 0.99) / 1000.0;
  state.counters["target_p50_us"] = 2.0;
}
BENCHMARK(BM_UpdateActiveSquare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
