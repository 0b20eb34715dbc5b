// A level in play on the real main scene (no drawing): a full stack of four layers (8 x 9, 7 x 8,
// 6 x 7, 5 x 6, two corners left out: 198 tiles), taps through the touch pipeline on uncovered
// tiles that join the tray's faces, tiles flying to the tray and sets leaving it, the gameplay
// screen running; one frame of logic, and the frame in which that board is built, each with its
// p50 and p99.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "BenchStore.h"
#include "board_view/SquareView.h"
#include "core/Random.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "persistence/Settings.h"
#include "platform/engine/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/Scenes.h"
#include "screens/PrivacyStatement.h"
#include "support/TestHarness.h"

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
  // 198 tiles, so that every face comes in threes.
  layers.back().board.data[0].Reset();
  layers.back().board.data[29].Reset();
  GameData board(std::move(layers));
  board.AddValues(60, 64);
  return board;
}

// An uncovered tile whose face the tray holds twice, else once, else any while the tray has
// room for a new face; null when taking any of them could fill the tray.
SquareView* Choose(SubGame& sub) {
  const GameData& board = *sub.GameData();
  SquareView* best = nullptr;
  int bestCount = -1;
  for (const auto& handle : sub.SquareViews) {
    SquareView* v = handle.Get();
    if (v == nullptr || !v->gameObject->activeSelf() || !v->Actived()) continue;
    const auto inTray = std::count_if(board.squares.begin(), board.squares.end(),
                                      [&](const SquareRef& s) { return s->value == v->square->value; });
    if (inTray > bestCount) {
      best = v;
      bestCount = static_cast<int>(inTray);
    }
  }
  if (bestCount == 0 && board.squares.size() >= 4) return nullptr;
  return best;
}

double Millis(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_LevelInPlayFrame(benchmark::State& state) {
  BenchStore store;
  Random::InitState(5);
  Zelto::Settings::SetCurrentLevel(60);  // past the authored list: no introduction screen
  Zelto::Settings::SetCurrentBoard(FullStack());
  TestHarness h;  // no renderer: each step is the logic alone
  Scenes::RegisterAll(h.engine());
  h.engine().LoadSceneNow(0);
  h.Step(40);
  if (CloseOpeningScreens()) h.Step(40);

  std::vector<double> frames, builds;
  int taps = 0, landed = 0, wins = 0, rounds = 0;
  int32_t tilesAtPress = 0;  // tiles on the board when the pending tap went down
  for (auto _ : state) {
    Game* game = Game::TryInstance();
    Vector2 pending;
    bool down = false;
    for (int f = 0; f < Frames; ++f) {
      SubGame* sub = game->SubGame();
      if (GameManager::IsState(GameState::Win) || GameManager::IsState(GameState::Lose)) {
        // Next round on the same full stack: the build is its own figure.
        if (GameManager::IsState(GameState::Win)) ++wins;
        ++rounds;
        // The end screen opens a moment later, and would open over the next round: the player
        // sees it and closes it first.
        h.Step(120);
        CloseOpeningScreens();
        Zelto::Settings::SetCurrentBoard(FullStack());
        // The load starts in this frame and shows the loading cover; the board is built in the
        // next one, the only frame the load adds.
        game->LoadLevel(60);
        const auto a = std::chrono::steady_clock::now();
        h.engine().Step(1.0 / 60.0);
        builds.push_back(Millis(a, std::chrono::steady_clock::now()));
        h.Step(30);
        continue;
      }
      bool lifted = false;
      if (down) {
        h.Release(pending);
        down = false;
        lifted = true;
      } else if (f % 12 == 0 && sub != nullptr && sub->GameData() != nullptr) {
        SquareView* target = Choose(*sub);
        if (target != nullptr) {
          pending = h.WorldToScreen(target->transform->Position());
          tilesAtPress = sub->GameData()->SquareCount();
          h.Press(pending);
          down = true;
          ++taps;
        } else {
          sub->Hint();  // nothing safe to tap: the hint completes a set
        }
      }
      const auto a = std::chrono::steady_clock::now();
      h.engine().Step(1.0 / 60.0);
      frames.push_back(Millis(a, std::chrono::steady_clock::now()));
      // A tap lands when its lift takes the tile off the board.
      SubGame* after = game->SubGame();
      if (lifted && after != nullptr && after->GameData() != nullptr && after->GameData()->SquareCount() < tilesAtPress)
        ++landed;
    }
  }
  // Nearly every tap takes its tile (the last of a round may fall on its end): fewer means a screen
  // or a tip held the board, and the frames timed were of a frozen level.
  if (rounds == 0 || landed * 10 < taps * 9) {
    state.SkipWithError("the taps did not reach the board: the frames timed were of a frozen level");
    return;
  }
  state.counters["frame_p50_ms"] = Percentile(frames, 0.50);
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
  state.counters["frame_target_p99_ms"] = 0.5;
  state.counters["build_p50_ms"] = Percentile(builds, 0.50);
  state.counters["build_p99_ms"] = Percentile(builds, 0.99);
  state.counters["build_target_p99_ms"] = 8.0;
  state.counters["taps"] = taps;
  state.counters["taps_landed"] = landed;
  state.counters["boards_cleared"] = wins;
  state.counters["boards_built"] = rounds;
}
BENCHMARK(BM_LevelInPlayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The level load's build step alone, repeated: a 198-tile board set up with its fly-in (views,
// shading, tray, first snapshot), then the frame that follows.
void BM_BoardBuild(benchmark::State& state) {
  BenchStore store;
  Random::InitState(6);
  Zelto::Settings::SetCurrentLevel(60);
  TestHarness h;
  Scenes::RegisterAll(h.engine());
  h.engine().LoadSceneNow(0);
  h.Step(40);
  Game* game = Game::TryInstance();
  const GameData board = FullStack();
  std::vector<double> builds;
  for (auto _ : state) {
    SubGame* sub = game->SubGame();
    sub->ResetSave();
    GameData copy = board.Clone();
    const auto a = std::chrono::steady_clock::now();
    sub->Set(game, std::move(copy), true);
    h.engine().Step(1.0 / 60.0);
    builds.push_back(Millis(a, std::chrono::steady_clock::now()));
    h.Step(2);  // the old views are gone
  }
  state.counters["build_p50_ms"] = Percentile(builds, 0.50);
  state.counters["build_p99_ms"] = Percentile(builds, 0.99);
  state.counters["build_target_p99_ms"] = 8.0;
  state.counters["tiles"] = board.SquareCount();
}
BENCHMARK(BM_BoardBuild)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
