// What the store costs the game: a settings int read (from the store every time), saving and
// reading the board in progress (alone, and as a move stores it with its undo snapshot), and a
// new process opening the store and reading its keys.
// Every figure is printed with its p50 and p99 beside its target.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Random.h"
#include "model/GameData.h"
#include "persistence/Settings.h"
#include "persistence/StoredJson.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Zelto::Settings;

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

double Micros(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

// A data directory of its own for the run, removed afterwards.
class TempData {
 public:
  TempData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    PlayerPrefs::Use(path);
  }
  ~TempData() {
    PlayerPrefs::Close();
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  TempData(const TempData&) = delete;
  TempData& operator=(const TempData&) = delete;
  std::filesystem::path path;
};

// The largest of many generated 4-layer boards, faces dealt, a few tiles in the tray.
GameData FourLayerBoard() {
  Random::InitState(2024);
  GameData best;
  int32_t most = -1;
  for (int i = 0; i < 100; ++i) {
    GameData candidate;
    candidate.BuildRandomLayers(4);
    if (candidate.SquareCount() > most) {
      most = candidate.SquareCount();
      best = std::move(candidate);
    }
  }
  best.AddValues(20, 49);
  for (int i = 0; i < 5; ++i) best.squares.push_back(std::make_shared<Square>(i, 3 + i % 2, Square::Type::Ruby));
  return best;
}

void BM_SettingsIntRead(benchmark::State& state) {
  TempData data;
  Settings::SetHint(5);
  constexpr int Rounds = 50000;
  std::vector<double> micros;
  micros.reserve(Rounds);
  int64_t sum = 0;
  for (auto _ : state) {
    micros.clear();
    for (int i = 0; i < Rounds; ++i) {
      const auto start = Clock::now();
      sum += Settings::Hint();
      micros.push_back(Micros(start, Clock::now()));
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["target_p99_us"] = 5.0;
}
BENCHMARK(BM_SettingsIntRead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StoreBoard(benchmark::State& state) {
  TempData data;
  const GameData board = FourLayerBoard();
  constexpr int Rounds = 2000;
  std::vector<double> millis;
  millis.reserve(Rounds);
  for (auto _ : state) {
    millis.clear();
    for (int i = 0; i < Rounds; ++i) {
      const auto start = Clock::now();
      Settings::SetCurrentBoard(board);
      millis.push_back(Micros(start, Clock::now()) / 1000.0);
    }
  }
  state.counters["p50_ms"] = Percentile(millis, 0.50);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["target_p99_ms"] = 1.0;
  state.counters["tiles"] = board.SquareCount();
}
BENCHMARK(BM_StoreBoard)->Iterations(1)->Unit(benchmark::kMillisecond);

// What one settled move stores: the board and the move's undo snapshot, in one commit, with
// the level's history growing move by move up to a hundred snapshots (and starting again).
void BM_StoreBoardAfterAMove(benchmark::State& state) {
  TempData data;
  const GameData board = FourLayerBoard();
  constexpr int Rounds = 2000;
  constexpr size_t LongestHistory = 100;
  std::vector<GameData> history;
  size_t stored = 0;
  std::vector<double> millis;
  millis.reserve(Rounds);
  for (auto _ : state) {
    millis.clear();
    for (int i = 0; i < Rounds; ++i) {
      if (history.size() == LongestHistory) {
        Settings::ResetData();
        history.clear();
        stored = 0;
      }
      GameData snapshot;
      FromJson(ToJson(board), snapshot);
      history.push_back(std::move(snapshot));
      const auto start = Clock::now();
      Settings::SetBoardInProgress(board, history, stored);
      millis.push_back(Micros(start, Clock::now()) / 1000.0);
      stored = history.size();
    }
  }
  if (Settings::BoardHistory().value_or(std::vector<GameData>{}).size() != history.size())
    state.SkipWithError("the stored history did not read back");
  state.counters["p50_ms"] = Percentile(millis, 0.50);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["target_p99_ms"] = 1.0;
  state.counters["tiles"] = board.SquareCount();
}
BENCHMARK(BM_StoreBoardAfterAMove)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadBoard(benchmark::State& state) {
  TempData data;
  Settings::SetCurrentBoard(FourLayerBoard());
  constexpr int Rounds = 2000;
  std::vector<double> millis;
  millis.reserve(Rounds);
  size_t layers = 0;
  for (auto _ : state) {
    millis.clear();
    for (int i = 0; i < Rounds; ++i) {
      const auto start = Clock::now();
      const std::optional<GameData> board = Settings::CurrentBoard();
      millis.push_back(Micros(start, Clock::now()) / 1000.0);
      layers += board ? board->boardDatas.size() : 0;
    }
  }
  if (layers != static_cast<size_t>(Rounds) * 4) state.SkipWithError("the stored board did not read back");
  state.counters["p50_ms"] = Percentile(millis, 0.50);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["target_p99_ms"] = 1.0;
}
BENCHMARK(BM_ReadBoard)->Iterations(1)->Unit(benchmark::kMillisecond);

// A new process (forked, so it holds no connection of ours) opens the store of a directory a
// game has played in and reads twenty settings; the child reports its own time through a pipe.
void BM_OpenAndReadTwentyKeysInANewProcess(benchmark::State& state) {
  TempData data;
  Settings::SetCurrentLevel(37);
  Settings::SetLevelMax(40);
  Settings::SetCurrentBoard(FourLayerBoard());
  for (int level = 0; level < 40; ++level) Settings::SetReview(level, 1 + level % 3);
  PlayerPrefs::Store().Save();
  PlayerPrefs::Close();

  constexpr int Rounds = 60;
  std::vector<double> openAndRead, wholeProcess;
  for (auto _ : state) {
    for (int i = 0; i < Rounds; ++i) {
      int fds[2];
      if (pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
      }
      const auto forked = Clock::now();
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        const auto start = Clock::now();
        PlayerPrefs::Use(data.path);
        int64_t sum = 0;
        for (int round = 0; round < 2; ++round) {
          sum += Settings::CurrentLevel() + Settings::LevelMax() + Settings::Hint() + Settings::Revert() +
                 Settings::Shuffle() + Settings::RemoveBlock() + Settings::WinReward() + Settings::WatchVideoCount() +
                 Settings::CacheLevel() + Settings::Rated();
        }
        const double micros = Micros(start, Clock::now());
        const bool ok = sum == 2 * (37 + 40 + 9);
        if (write(fds[1], &micros, sizeof micros) != sizeof micros) _exit(3);
        _exit(ok ? 0 : 2);
      }
      close(fds[1]);
      double micros = -1;
      const bool got = read(fds[0], &micros, sizeof micros) == sizeof micros;
      close(fds[0]);
      int status = 0;
      waitpid(pid, &status, 0);
      if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the child did not read the stored values");
        return;
      }
      openAndRead.push_back(micros / 1000.0);
      wholeProcess.push_back(Micros(forked, Clock::now()) / 1000.0);
    }
  }
  PlayerPrefs::Use(data.path);
  state.counters["p50_ms"] = Percentile(openAndRead, 0.50);
  state.counters["p99_ms"] = Percentile(openAndRead, 0.99);
  state.counters["fork_to_exit_p99_ms"] = Percentile(wholeProcess, 0.99);
  state.counters["target_p99_ms"] = 20.0;
}
BENCHMARK(BM_OpenAndReadTwentyKeysInANewProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
