// A level in play on the real main scene (no drawing): a full stack of four layers (8 x 9, 7 x 8,
// 6 x 7, 5 x 6: 200 tiles), taps on the tiles the hint would take, tiles flying to the tray and
// sets leaving it, the gameplay screen running; one frame of logic, and the frame in which a
// 200-tile board is built, each with its p50 and p99.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "board_view/SquareView.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "persistence/Settings.h"
#include "platform/Random.h"
#include "platform/engine/Application.h"
#include "platform/engine/TestHarness.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"

namespace {

constexpr int Frames = 6000;

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

GameData FullStack() {
  std::vector<BoardData> layers;
  for (int i = 0; i < 4; ++i) {
    IArray grid(8 - i, 9 - i);
    for (Square& cell : grid.data) cell.Set(cell.index, 1, Square::Type::Ruby);
    layers.emplace_back(std::move(grid));
  }
  GameData board(std::move(layers));
  board.AddValues(60, 64);
  return board;
}

struct Scope {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tessera-bench-play";
  Scope() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlayerPrefs::Use(dir);
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  }
  ~Scope() {
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
};

double Millis(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_LevelInPlayFrame(benchmark::State& state) {
  Scope scope;
  Random::InitState(5);
  Zelto::Settings::SetCurrentLevel(60);  // past the authored list: no introduction screen
  Zelto::Settings::SetCurrentBoard(FullStack());
  TestHarness h;  // no renderer: each step is the logic alone
  Scenes::RegisterAll(h.engine());
  h.engine().LoadSceneNow(0);
  h.Step(40);

  std::vector<double> frames, builds;
  int taps = 0, wins = 0;
  for (auto _ : state) {
    Game* game = Game::Instance();
    Vector2 pending;
    bool down = false;
    for (int f = 0; f < Frames; ++f) {
      SubGame* sub = game->SubGame();
      if (GameManager::IsState(GameState::Win)) {
        // Next round on the same full stack: the build is its own figure.
        ++wins;
        Zelto::Settings::SetCurrentBoard(FullStack());
        game->LoadLevel(60);
        h.engine().Step(1.0 / 60.0);  // the frame that draws the loading cover
        const auto a = std::chrono::steady_clock::now();
        h.engine().Step(1.0 / 60.0);  // the board is built in this one
        builds.push_back(Millis(a, std::chrono::steady_clock::now()));
        h.Step(30);
        continue;
      }
      if (down) {
        h.Release(pending);
        down = false;
      } else if (f % 12 == 0 && sub != nullptr && sub->GameData() != nullptr) {
        // The tile the hint would take, tapped where it lies; a covered one is taken by the hint.
        std::vector<Square*> hint = sub->GameData()->GetHintSquares();
        SquareView* target = nullptr;
        for (const auto& v : sub->SquareViews)
          if (v && !hint.empty() && v->square == hint.front() && v->Actived()) target = v.Get();
        if (target != nullptr) {
          pending = h.WorldToScreen(target->transform->Position());
          h.Press(pending);
          down = true;
          ++taps;
        } else if (!hint.empty()) {
          sub->Hint();
        }
      }
      const auto a = std::chrono::steady_clock::now();
      h.engine().Step(1.0 / 60.0);
      frames.push_back(Millis(a, std::chrono::steady_clock::now()));
    }
  }
  state.counters["frame_p50_ms"] = Percentile(frames, 0.50);
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
  state.counters["frame_target_p99_ms"] = 0.5;
  state.counters["build_p50_ms"] = Percentile(builds, 0.50);
  state.counters["build_p99_ms"] = Percentile(builds, 0.99);
  state.counters["taps"] = taps;
  state.counters["boards_cleared"] = wins;
}
BENCHMARK(BM_LevelInPlayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
