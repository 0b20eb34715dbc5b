// UI benchmarks on a gameplay-sized canvas (22 graphics: top bar, level label, clock bar,
// pause and skip buttons, three booster buttons with icons, badges and best-fit stock labels):
// the pointer pass with a finger down, the canvas walk into a renderer that records, and a
// whole frame of it on the headless software renderer at 540x960.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Backend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestHarness.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5));
  return values[i];
}

void Report(benchmark::State& state, const std::vector<double>& ms, double targetP99Ms) {
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["target_p99_ms"] = targetP99Ms;
}

GameObject* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rt = go->transform->AsRect();
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

UI::Image* Picture(const SpriteAtlas* atlas, const char* name, Transform* parent, const char* sprite, Vector2 anchor,
                   Vector2 position, Vector2 size) {
  auto* image = Element(name, parent, anchor, position, size)->AddComponent<UI::Image>();
  if (atlas != nullptr) image->SetSprite(atlas->TryFind(sprite));
  image->SetType(UI::Image::Type::Sliced);
  return image;
}

UI::Text* Label(const char* name, Transform* parent, const std::string& text, Vector2 anchor, Vector2 position,
                Vector2 size, int maxSize) {
  auto* label = Element(name, parent, anchor, position, size)->AddComponent<UI::Text>();
  label->SetText(text);
  label->SetResizeTextForBestFit(true);
  label->SetResizeTextMaxSize(maxSize);
  return label;
}

// The gameplay screen's canvas: 22 graphics, 5 buttons.
void BuildGameplayCanvas(const SpriteAtlas* atlas) {
  GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
  GameObject* root = GameObject::CreateUI("Canvas");
  root->AddComponent<UI::Canvas>();
  root->AddComponent<UI::CanvasScaler>();
  root->AddComponent<UI::GraphicRaycaster>();
  Transform* t = root->transform;
  UI::Image* top = Picture(atlas, "TopBar", t, "UI/Panel", {.5f, 1}, {0, -10}, {520, 120});
  Label("Level", top->transform, "Level 12", {.5f, .5f}, {0, 20}, {240, 50}, 40);
  UI::Image* back = Picture(atlas, "ClockBack", top->transform, "UI/BarBack", {.5f, .5f}, {0, -30}, {360, 44});
  Picture(atlas, "ClockFill", back->transform, "UI/BarFill", {.5f, .5f}, {0, 0}, {360, 44})->SetFillAmount(0.6f);
  const char* corners[2][2] = {{"Pause", "Icon/Pause"}, {"Skip", "Icon/Skip"}};
  for (int i = 0; i < 2; ++i) {
    UI::Image* b = Picture(atlas, corners[i][0], top->transform, "Button/Blue", {i == 0 ? 0.0f : 1.0f, .5f},
                           {i == 0 ? 10.0f : -10.0f, 0}, {80, 80});
    b->gameObject->AddComponent<UI::Button>();
    Picture(atlas, "Icon", b->transform, corners[i][1], {.5f, .5f}, {0, 0}, {48, 48})->SetType(UI::Image::Type::Simple);
  }
  const char* boosters[3][2] = {{"Hint", "Icon/Hint"}, {"Shuffle", "Icon/Shuffle"}, {"Revert", "Icon/Revert"}};
  for (int i = 0; i < 3; ++i) {
    UI::Image* b = Picture(atlas, boosters[i][0], t, "Button/Orange", {.5f, 0}, {(i - 1) * 150.0f, 40}, {120, 110});
    b->gameObject->AddComponent<UI::Button>();
    Picture(atlas, "Icon", b->transform, boosters[i][1], {.5f, .5f}, {0, 5}, {64, 64})
        ->SetType(UI::Image::Type::Simple);
    UI::Image* badge = Picture(atlas, "Badge", b->transform, "UI/Badge", {1, 1}, {10, 10}, {44, 44});
    badge->SetType(UI::Image::Type::Simple);
    Label("Value", badge->transform, i == 0 ? "+" : std::to_string(i + 1), {.5f, .5f}, {0, 0}, {36, 36},
          i == 0 ? 50 : 23);
  }
  Picture(atlas, "Tray", t, "UI/Tray", {.5f, 0}, {0, 170}, {520, 90});
  Label("Hint", t, "Tap three alike", {.5f, 0}, {0, 270}, {400, 40}, 30);
}

// The UI's share of a frame with a finger moving over the canvas: layout, raycast and pointer
// events (the drawing is skipped: nothing visible changes).
void BM_UiPointerPass(benchmark::State& state) {
  TestHarness harness;
  BuildGameplayCanvas(nullptr);
  harness.Step();
  harness.Press({270, 100});
  harness.Step();
  std::vector<double> ms;
  float x = 100;
  for (auto _ : state) {
    x = x > 440 ? 100 : x + 3;
    harness.Move({x, 100});
    Engine::visualDirty = false;
    const auto t0 = SteadyClock::now();
    harness.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  // Today about 1.0 us p50, 1.5 us p99 (it was 9 us with dynamic_cast in the walk).
  Report(state, ms, 0.003);
}
BENCHMARK(BM_UiPointerPass)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The canvas walk alone: every graphic's draw call handed to a renderer that only records.
void BM_UiDrawPassRecorded(benchmark::State& state) {
  TestHarness::Options options;
  options.recordDraws = true;
  TestHarness harness(options);
  BuildGameplayCanvas(nullptr);
  harness.Step();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    harness.recorder()->BeginFrame(Color::black);
    UI::Canvas::DrawAll(*harness.recorder());
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  state.counters["draws"] = static_cast<double>(harness.recorder()->calls.size());
  // Today about 1.0 us p50 and p99 (it was 5 us with dynamic_cast in the walk).
  Report(state, ms, 0.002);
}
BENCHMARK(BM_UiDrawPassRecorded)->Unit(benchmark::kMillisecond)->Iterations(2000);

// A whole frame of the gameplay canvas on the headless software renderer, drawn every frame.
void BM_UiFrameHeadless(benchmark::State& state) {
  BackendOptions o;
  o.headless = true;
  o.audio = false;
  o.faceAtlas = false;
  std::unique_ptr<IBackend> backend = CreateBackend(o);
  if (!backend) {
    state.SkipWithError("headless back-end did not start");
    return;
  }
  const SpriteAtlas* atlas = &backend->Sprites();
  TestHarness harness(std::move(backend), TestHarness::Options{});
  BuildGameplayCanvas(atlas);
  harness.Step();
  std::vector<double> ms;
  for (auto _ : state) {
    Engine::visualDirty = true;
    harness.backend()->Renderer().RedrawAll();  // the whole canvas, not only what changed
    const auto t0 = SteadyClock::now();
    harness.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  Report(state, ms, 8.0);
}
BENCHMARK(BM_UiFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
