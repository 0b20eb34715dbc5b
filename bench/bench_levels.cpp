// The level list with 2000 rows (levels 1 to 10000 reached): one scroll step of the table view
// (the content moved by a third of a row, cells parked and rebound as rows cross the edges), and
// a whole engine frame of the list while it scrolls, the change notification included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "scenes/screens/LevelTemplates.h"
#include "screens/LevelView.h"
#include "support/TestHarness.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int LevelsReached = 9999;  // 2000 rows of five
constexpr float ScrollStep = 37;     // content units per scroll step (about a third of a row)

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5));
  return values[i];
}

// A pause-sized list area (420 x 380) on a canvas, the real list template in it, 2000 rows.
struct ListScene {
  ListScene() : data(fs::temp_directory_path() / ("tessera-bench-levels-" + std::to_string(::getpid()))) {
    fs::create_directories(data);
    PlayerPrefs::Use(data);
    Zelto::Settings::SetLevelMax(LevelsReached);
    Zelto::Settings::SetCurrentLevel(0);
    Resources::UnregisterAll();
    LevelTemplates::RegisterAll();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<UI::Canvas>();
    canvas->AddComponent<UI::CanvasScaler>();
    GameObject* area = GameObject::CreateUI("Area", canvas->transform);
    area->transform->AsRect()->SetSizeDelta({420, 380});
    GameObject* list = Object::Instantiate(Resources::Load<GameObject>("LevelView/LevelView"), area->transform);
    view = list->GetComponent<LevelView>();
    harness.Step(3);
    content = view->tableView->ScrollRect()->content.Get();
    limit = view->tableView->tableSize->TotalHeight() - 380;
  }
  ~ListScene() {
    Resources::UnregisterAll();
    PlayerPrefs::Close();
    fs::remove_all(data);
  }
  // The next position, back and forth over the whole list.
  Vector2 Next() {
    y += direction * ScrollStep;
    if (y > limit || y < 0) {
      direction = -direction;
      y += 2 * direction * ScrollStep;
    }
    return {content->AnchoredPosition().x, y};
  }

  fs::path data;
  TestHarness harness;
  LevelView* view = nullptr;
  RectTransform* content = nullptr;
  float limit = 0;
  float y = 0;
  float direction = 1;
};

// The scroll handling alone: content moved, cells parked and rebound.
void BM_LevelListScrollStep(benchmark::State& state) {
  ListScene scene;
  std::vector<double> ms;
  for (auto _ : state) {
    scene.content->SetAnchoredPosition(scene.Next());
    const auto start = SteadyClock::now();
    scene.view->tableView->OnScrolled({});
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
  }
  state.counters["rows"] = static_cast<double>(scene.view->tableView->tableSize->sections[0].RowCount());
  state.counters["live_cells"] = static_cast<double>(scene.view->tableView->VisibleCells().size());
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["target_p99_ms"] = 0.05;
}
BENCHMARK(BM_LevelListScrollStep)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A whole logic frame while the list scrolls (scroll container, notification, table view).
void BM_LevelListScrollFrame(benchmark::State& state) {
  ListScene scene;
  std::vector<double> ms;
  for (auto _ : state) {
    scene.content->SetAnchoredPosition(scene.Next());
    const auto start = SteadyClock::now();
    scene.harness.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
  }
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["target_p99_ms"] = 0.5;
}
BENCHMARK(BM_LevelListScrollFrame)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
