// Camera fitting. Between the top bar and the tray the drawn tiles decide; without that band a
// tall board keeps 8 units of height for the tray and the controls, and a wide board fits its
// width plus a unit, with more margin on screens wider than 1 : 1.9.
#include "board_view/CameraController.h"

#include <algorithm>

#include "board_view/GameLoader.h"
#include "board_view/SmoothViews.h"
#include "board_view/TrayOwner.h"
#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "model/GameData.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

Rect Union(const Rect& a, const Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const float left = std::min(a.x, b.x);
  const float bottom = std::min(a.y, b.y);
  return {left, bottom, std::max(a.xMax(), b.xMax()) - left, std::max(a.yMax(), b.yMax()) - bottom};
}

}  // namespace

float CameraController::StartSize(float r) { return r >= 1.9f ? 9.3f : 8.0f; }

float CameraController::FitSize(float maxX, float maxY, float r) {
  float v = 0;
  if (maxX < maxY) {
    v = maxY + 8;
    if (r > 1.9f) v += 5 * (r - 1.9f);
  } else {
    float width = maxX + 1;
    if (r <= 1.9f) width += 6 * (1.9f - r);
    v = width * r;
  }
  const float cap = 8.8f + 7 * std::clamp(r - 1.77f, 0.0f, 2.0f);
  return std::clamp(v / 2, 0.0f, cap);
}

Rect CameraController::DrawnBounds(const GameData& board, const TileReach& reach) {
  Rect bounds;
  const auto cover = [&bounds](Vector2 centre, const Rect& part) {
    bounds = Union(bounds, {centre.x + part.x, centre.y + part.y, part.width, part.height});
  };
  for (size_t layer = 0; layer < board.boardDatas.size(); ++layer) {
    const IArray& grid = board.boardDatas[layer].board;
    for (int x = 0; x < grid.LengthX(); ++x) {
      for (int y = 0; y < grid.LengthY(); ++y) {
        const Square* square = grid.At(x, y);
        if (square == nullptr || square->type != Square::Type::Ruby) continue;
        const Vector2 centre = GameLoader::CellCentre(x, y, grid.LengthX(), grid.LengthY());
        cover(centre, reach.body);
        if (layer > 0) cover(centre, reach.castShadow);
      }
    }
  }
  return bounds;
}

CameraController::Placement CameraController::FitBounds(const Rect& bounds, float margin, const Rect& area,
                                                        Vector2 screen, float maxUnitPixels) {
  const float needX = bounds.width + 2 * margin;
  const float needY = bounds.height + 2 * margin;
  if (area.width <= 0 || area.height <= 0 || screen.x <= 0 || screen.y <= 0 || bounds.width <= 0 ||
      bounds.height <= 0 || needX <= 0 || needY <= 0)
    return {};
  float unitPixels = std::min(area.width / needX, area.height / needY);
  if (maxUnitPixels > 0) unitPixels = std::min(unitPixels, maxUnitPixels);
  const Vector2 centre = area.center();
  const Vector2 middle = bounds.center();
  // The camera sits over the screen's middle: it moves so that the board's middle lands on the area's.
  return {screen.y / (2 * unitPixels),
          {middle.x - (centre.x - screen.x / 2) / unitPixels, middle.y - (centre.y - screen.y / 2) / unitPixels}};
}

float CameraController::ScreenRatio() const {
  const Engine& engine = Engine::Current();
  return static_cast<float>(engine.ScreenHeight()) / static_cast<float>(std::max(1, engine.ScreenWidth()));
}

void CameraController::Awake() {
  firstPosition = transform->Position();
  restPosition = firstPosition;
  ChangedSize();
}

void CameraController::OnEnable() {
  EventDispatcher::Instance().AddListener(EventKey::LOAD_LEVEL, EventCallback::Of<&CameraController::LoadLevel>(this));
}

void CameraController::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::LOAD_LEVEL,
                                             EventCallback::Of<&CameraController::LoadLevel>(this));
}

void CameraController::Start() { StartCoroutine(ResizeNextFrame()); }

Routine CameraController::ResizeNextFrame() {
  co_yield nullptr;
  ReSize();
}

void CameraController::LoadLevel() {
  FrameBoard();
  ReSize();
}

void CameraController::FrameBoard() {
  SmoothViews* tray = SmoothViews::TryInstance();
  const TrayOwner* play = tray != nullptr ? tray->Owner() : nullptr;
  const GameData* board = play != nullptr ? play->Board() : nullptr;
  if (board == nullptr || board->boardDatas.empty()) return;
  boardSize = board->BoardSizeMax();
  drawnBounds = DrawnBounds(*board, tileReach);
  // A resumed level frames the tiles already taken too: an undo puts them back where they were.
  const GameData* first = play->FirstBoard();
  if (first != nullptr && first != board) drawnBounds = Union(drawnBounds, DrawnBounds(*first, tileReach));
  framed = true;
}

void CameraController::ChangedSize() {
  if (Camera* camera = GetComponent<Camera>()) camera->orthographicSize = StartSize(ScreenRatio());
}

void CameraController::ReSize() {
  Camera* camera = GetComponent<Camera>();
  if (!framed) FrameBoard();
  if (camera == nullptr || !framed) return;
  fittedWidth = Engine::Current().ScreenWidth();
  fittedHeight = Engine::Current().ScreenHeight();
  const Rect area = playArea ? playArea() : Rect{};
  const Vector2 screen{static_cast<float>(fittedWidth), static_cast<float>(fittedHeight)};
  // Larger than the fixed formula where the area leaves room, up to the largest tile, but never
  // smaller than the formula made them (a first level's few tiles keep their size).
  const float formula = FitSize(boardSize.x, boardSize.y, ScreenRatio());
  const float formulaPixels = formula > 0 ? screen.y / (2 * formula) : 0.0f;
  const float cap = largestTile ? std::max(largestTile(), formulaPixels) : 0.0f;
  const Placement placement = FitBounds(drawnBounds, BoardMargin, area, screen, std::max(0.0f, cap));
  if (placement.size <= 0) {
    camera->orthographicSize = FitSize(boardSize.x, boardSize.y, ScreenRatio());
  } else {
    camera->orthographicSize = placement.size;
    firstPosition = restPosition + Vector3{placement.shift.x, placement.shift.y, 0};
    transform->SetPosition(firstPosition);
  }
  Engine::visualDirty = true;
}

void CameraController::LateUpdate() {
  const Engine& engine = Engine::Current();
  if (fittedWidth == 0 || (engine.ScreenWidth() == fittedWidth && engine.ScreenHeight() == fittedHeight)) return;
  ReSize();
}

void CameraController::Shaking(float offset) { StartCoroutine(Shake(offset)); }

Routine CameraController::Shake(float offset) {
  co_yield nullptr;
  for (int frame = 1; frame <= 10; ++frame) {
    const Vector3 target = firstPosition + Vector3{Random::Range(-offset, offset), Random::Range(-offset, offset), 0};
    transform->SetPosition(Vector3::MoveTowards(transform->Position(), target, Time::deltaTime * 10));
    if (frame == 10) {
      transform->SetPosition(firstPosition);
      co_return;
    }
    co_yield nullptr;
  }
}
