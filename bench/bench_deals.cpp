// How long the deal search takes to decide one deal of the game, level by level, on one core:
// p50 and p99 per deal beside the 100 ms target and the share it could not decide within its
// budget; and what a level load spends on dealing only winnable faces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Random.h"
#include "model/DealSolver.h"
#include "model/GameResource.h"

namespace {

constexpr int32_t FaceCount = 60;  // the shipped face list: faces 1 .. 59 are dealt
constexpr int DealsPerLevel = 1000;

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// The game's own deals of a generated level (seeds apart per level), each timed alone.
void Measure(benchmark::State& state, int64_t budget) {
  const auto level = static_cast<int32_t>(state.range(0));
  std::vector<double> millis;
  int unknown = 0, unwinnable = 0;
  for (auto _ : state) {
    for (int i = 0; i < DealsPerLevel; ++i) {
      Random::InitState(static_cast<uint64_t>(level) * 7919u + static_cast<uint64_t>(i));
      GameData board = GameResource::GetData();
      board.AddValues(level, FaceCount);
      const auto start = std::chrono::steady_clock::now();
      const DealSolution solution = DealSolver::Solve(board, budget);
      const auto stop = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(solution.nodes);
      millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      unknown += solution.verdict == DealVerdict::Unknown ? 1 : 0;
      unwinnable += solution.verdict == DealVerdict::Unwinnable ? 1 : 0;
    }
  }
  state.counters["p50_ms"] = Percentile(millis, 0.50);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["max_ms"] = Percentile(millis, 1.0);
  state.counters["unwinnable_pct"] = 100.0 * unwinnable / DealsPerLevel;
  state.counters["unknown_pct"] = 100.0 * unknown / DealsPerLevel;
}

void BM_DealSolve(benchmark::State& state) {
  Measure(state, DealSolver::DefaultNodeBudget);
  state.counters["target_p99_ms"] = 100.0;
  state.counters["target_unknown_pct"] = 1.0;
}
BENCHMARK(BM_DealSolve)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a level load spends on its faces in play: the deal, the search, and the deals again that
// a deal proven dead costs (on the hardest board shapes, dozens).
void BM_DealAtLoad(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  std::vector<double> millis;
  int mostDeals = 0, kept = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3000; ++i) {
      Random::InitState(static_cast<uint64_t>(level) * 104729u + static_cast<uint64_t>(i));
      GameData board = GameResource::GetData();
      const auto start = std::chrono::steady_clock::now();
      const DealSolver::DealReport report = DealSolver::DealValues(board, level, FaceCount, true);
      const auto stop = std::chrono::steady_clock::now();
      millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      mostDeals = std::max(mostDeals, report.deals);
      kept += report.verdict == DealVerdict::Winnable ? 0 : 1;
    }
  }
  state.counters["p50_ms"] = Percentile(millis, 0.50);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["max_ms"] = Percentile(millis, 1.0);
  state.counters["most_deals"] = mostDeals;
  state.counters["not_winnable"] = kept;  // loads left with a deal not proven winnable, of 3000
  state.counters["target_p99_ms"] = 10.0;
}
BENCHMARK(BM_DealAtLoad)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
