// One frame of engine logic (input, per-frame callbacks, routines, tweens, late per-frame; no
// drawing) for a level-sized scene: 200 tile views of two sprite renderers and a collider, 9 tray
// items, a gameplay canvas of 25 elements, 50 running tweens and a finger dragged over the board.
// Printed with its p50 and p99.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Random.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/TestHarness.h"

namespace {

constexpr int Tiles = 200;
constexpr int TrayItems = 9;
constexpr int UiElements = 25;
constexpr int Tweens = 50;
constexpr int Frames = 3000;

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Stands in for a tile view: two renderer handles, a rank, a little per-frame work.
struct TileView : Component {
  Handle<SpriteRenderer> body;
  Handle<SpriteRenderer> face;
  int order = 0;
  void Update() override {
    if (body && body->sortingOrder() != order * 10) body->SetSortingOrder(order * 10);
  }
};

// Stands in for the touch controller: picks the tile under every touch, late in the frame.
struct Picker : Component {
  int picks = 0;
  void LateUpdate() override {
    Camera* camera = Camera::main();
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      const Vector3 w = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
      if (Physics2D::OverlapPoint({w.x, w.y}) != nullptr) ++picks;
    }
  }
};

// Stands in for a screen element with a per-frame check (a clock label, a booster button).
struct Widget : Component {
  float shown = 0;
  void Update() override { shown += Time::deltaTime; }
};

Routine Pulse(Transform* t) {
  for (;;) {
    co_await WaitForSeconds{0.25f};
    t->SetLocalScale({1, 1, 1});
  }
}

void BuildLevel(const Sprite& body, const Sprite& face) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<Camera>()->orthographicSize = 9;
  cameraObject->transform->SetPosition({0, 0, -10});
  cameraObject->AddComponent<Picker>();

  GameObject* board = GameObject::Create("Board");
  for (int i = 0; i < Tiles; ++i) {
    const int layer = i / 60;
    const int x = i % 60 % 8;
    const int y = i % 60 / 8;
    GameObject* tile = GameObject::Create("Square", board->transform);
    tile->transform->SetLocalPosition(
        {static_cast<float>(x) - 4 + 0.5f * layer, static_cast<float>(y) - 4, -1.0f * layer});
    tile->AddComponent<BoxCollider2D>();
    auto* view = tile->AddComponent<TileView>();
    view->order = layer * 100 + x - y;
    view->body = GameObject::Create("Body", tile->transform)->AddComponent<SpriteRenderer>();
    view->face = GameObject::Create("Face", tile->transform)->AddComponent<SpriteRenderer>();
    view->body->SetSprite(&body);
    view->face->SetSprite(&face);
    view->face->SetSortingOrder(view->order * 10 + 1);
  }
  GameObject* tray = GameObject::Create("Tray");
  tray->transform->SetPosition({0, -7, 0});
  for (int i = 0; i < TrayItems; ++i) {
    GameObject* item = GameObject::Create("Item", tray->transform);
    item->transform->SetLocalPosition({1.3f * static_cast<float>(i - 4), 0, 0});
    GameObject::Create("Bg", item->transform)->AddComponent<SpriteRenderer>()->SetSprite(&body);
    GameObject::Create("Image", item->transform)->AddComponent<SpriteRenderer>()->SetSprite(&face);
  }
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->transform->AsRect()->SetSizeDelta({540, 960});
  for (int i = 0; i < UiElements; ++i) {
    GameObject* element = GameObject::CreateUI("Element", canvas->transform);
    RectTransform* rect = element->transform->AsRect();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetAnchoredPosition({40.0f + 20.0f * static_cast<float>(i), -40});
    if (i % 3 == 0) element->AddComponent<Widget>();
  }
  // 50 tweens that keep running: tiles flying in, presses, the chest shake, tray slides.
  auto& kids = board->transform->Children();
  for (int i = 0; i < Tweens; ++i) {
    Transform* t = kids[static_cast<size_t>(i)];
    switch (i % 4) {
      case 0:
        t->DOLocalMove(t->LocalPosition() + Vector3{0, 0.5f, 0}, 0.4f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        t->DOScale(1.2f, 0.15f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        t->DOShakeRotation(1, 10, 90, 90, false).SetLoops(-1);
        break;
      default:
        t->DOMoveX(t->Position().x + 1, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        break;
    }
  }
  for (int i = 0; i < 5; ++i) {
    Transform* t = kids[static_cast<size_t>(100 + i)];
    t->gameObject->GetComponent<TileView>()->StartCoroutine(Pulse(t));
  }
}

void BM_LogicFrame(benchmark::State& state) {
  Random::InitState(99);
  Sprite body;
  body.texture = 1;
  body.rect = {0, 0, 100, 100};
  Sprite face = body;
  face.rect = {0, 0, 80, 80};
  TestHarness h;  // no renderer: the draw phase is skipped, so each step is the logic alone
  BuildLevel(body, face);
  h.Step(5);
  h.Press({270, 480});
  std::vector<double> micros;
  micros.reserve(Frames);
  for (auto _ : state) {
    micros.clear();
    for (int f = 0; f < Frames; ++f) {
      // A finger sliding back and forth across the board, one pick per frame.
      const float x = 120 + static_cast<float>(f % 300);
      h.Move({x, 480});
      const auto start = std::chrono::steady_clock::now();
      h.engine().Step(1.0 / 60.0);
      const auto stop = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
  }
  state.counters["p50_ms"] = Percentile(micros, 0.50) / 1000.0;
  state.counters["p99_ms"] = Percentile(micros, 0.99) / 1000.0;
  state.counters["target_p99_ms"] = 0.3;
  state.counters["tweens"] = DOTween::TotalPlayingTweens();
  state.counters["objects"] = static_cast<double>(h.engine().ObjectCount());
}
BENCHMARK(BM_LogicFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
