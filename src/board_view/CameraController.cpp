// Camera fitting: a tall board keeps 8 units of height for the tray and the controls, a wide
// board fits its width plus a unit, with more margin on screens wider than 1 : 1.9.
#include "board_view/CameraController.h"

#include <algorithm>

#include "board_view/SmoothViews.h"
#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "model/GameData.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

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

CameraController::Placement CameraController::FitInside(float fitted, float maxX, float maxY, const Rect& area,
                                                        Vector2 screen) {
  Placement placement{fitted, {}};
  if (area.width <= 0 || area.height <= 0 || screen.x <= 0 || screen.y <= 0 || fitted <= 0) return placement;
  const float needX = maxX + 2 * BoardMargin;
  const float needY = maxY + 2 * BoardMargin;
  // Pixels per world unit with which the board just fills the area, as an orthographic size.
  const float unitPixels = std::min(area.width / needX, area.height / needY);
  placement.size = std::max(fitted, screen.y / (2 * unitPixels));
  const float actualUnitPixels = screen.y / (2 * placement.size);
  const Vector2 centre = area.center();
  // The board sits at the world origin: the camera moves the other way.
  placement.shift = {-(centre.x - screen.x / 2) / actualUnitPixels, -(centre.y - screen.y / 2) / actualUnitPixels};
  return placement;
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

void CameraController::LoadLevel() { ReSize(); }

void CameraController::ChangedSize() {
  if (Camera* camera = GetComponent<Camera>()) camera->orthographicSize = StartSize(ScreenRatio());
}

void CameraController::ReSize() {
  Camera* camera = GetComponent<Camera>();
  SmoothViews* tray = SmoothViews::Instance();
  const GameData* board = tray != nullptr ? tray->GameData() : nullptr;
  if (camera == nullptr || board == nullptr || board->boardDatas.empty()) return;
  const Vector2 size = board->BoardSizeMax();
  const float fitted = FitSize(size.x, size.y, ScreenRatio());
  fittedWidth = Engine::Current().ScreenWidth();
  fittedHeight = Engine::Current().ScreenHeight();
  const Rect area = playArea ? playArea() : Rect{};
  if (area.width <= 0 || area.height <= 0) {
    camera->orthographicSize = fitted;
  } else {
    const Vector2 screen{static_cast<float>(fittedWidth), static_cast<float>(fittedHeight)};
    const Placement placement = FitInside(fitted, size.x, size.y, area, screen);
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
