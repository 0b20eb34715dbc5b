// Tooltip: text in, pointer and bubble up at the target, the bubble nudged back onto the canvas
// once its layout is known, then down again after its time.
#include "screens/Tooltip.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

void Tooltip::OnEnable() {
  EventDispatcher::Instance().AddListener(EventKey::MANAGER_WIN, EventCallback::Of<&Tooltip::Reset>(this));
}

void Tooltip::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_WIN, EventCallback::Of<&Tooltip::Reset>(this));
  // A routine stops with its component: the bubble must not stay up without it.
  showing = false;
  SetShown(false);
}

bool Tooltip::Visible() const { return showing; }

float Tooltip::ClampShift(float left, float right, float canvasWidth) {
  const float h = canvasWidth / 2;
  if (right - h > 0) return -(right - h);
  if (h + left < 0) return std::abs(h + left);
  return 0;
}

void Tooltip::Show(const std::string& text, Vector3 target, float time, Complete complete, float clearAbove) {
  if (showing || !isActiveAndEnabled()) return;
  showing = true;
  StartCoroutine(Showing(text, target, time, std::move(complete), clearAbove));
}

void Tooltip::Reset(const Payload&) {
  StopAllCoroutines();
  showing = false;
  SetShown(false);
}

void Tooltip::SetShown(bool shown) {
  if (RectTransform* bubble = tooltip.Get()) bubble->gameObject->SetActive(shown);
  if (RectTransform* pointer = point.Get()) pointer->gameObject->SetActive(shown);
}

const UI::Canvas* Tooltip::RootCanvas() const {
  UI::Canvas* canvas = GetComponentInParent<UI::Canvas>();
  if (canvas != nullptr && canvas->rootCanvas() != nullptr) canvas = canvas->rootCanvas();
  return canvas;
}

void Tooltip::RaiseOver(RectTransform& bubble, const UI::Canvas& canvas, float clearAbove) {
  if (clearAbove <= NoFloor) return;
  const auto corners = bubble.GetWorldCorners();
  const float bottom = canvas.WorldToScreen(corners[0]).y;
  const float scale = canvas.scaleFactor() > 0 ? canvas.scaleFactor() : 1;
  const float rise = (clearAbove - bottom) / scale + FloorGap;
  if (rise <= 0) return;
  const Vector2 at = bubble.AnchoredPosition();
  bubble.SetAnchoredPosition({at.x, at.y + rise});
}

Vector2 Tooltip::CanvasPoint(Vector3 world) const {
  const UI::Canvas* canvas = RootCanvas();
  Camera* camera = Camera::main();
  const Transform* parent = transform->parent();
  if (canvas == nullptr || camera == nullptr || parent == nullptr) return {};
  const Vector3 screen = camera->WorldToScreenPoint(world);
  return canvas->ScreenToLocal(*parent, {screen.x, screen.y});
}

Routine Tooltip::Showing(std::string text, Vector3 target, float time, Complete complete, float clearAbove) {
  RectTransform* self = rectTransform();
  if (UI::Text* label = content.Get()) label->SetText(text);
  if (RectTransform* bubble = tooltip.Get()) {
    if (!bubbleHome) bubbleHome = bubble->AnchoredPosition();
    bubble->SetAnchoredPosition(*bubbleHome);
  }
  SetShown(true);
  const Vector2 aim = CanvasPoint(target);
  if (self != nullptr) self->SetAnchoredPosition(aim);
  if (RectTransform* pointer = point.Get()) pointer->SetAnchoredPosition({0, pointer->AnchoredPosition().y});
  co_await WaitForEndOfFrame{};

  // Shown afresh so the bubble lays out for the new text.
  if (RectTransform* bubble = tooltip.Get()) {
    bubble->gameObject->SetActive(false);
    bubble->gameObject->SetActive(true);
  }
  co_await WaitForEndOfFrame{};

  const UI::Canvas* canvas = RootCanvas();
  RectTransform* bubble = tooltip.Get();
  if (self != nullptr && bubble != nullptr && canvas != nullptr && canvas->rectTransform() != nullptr) {
    const float half = bubble->Size().x / 2;
    const Vector2 at = self->AnchoredPosition();
    const float shift = ClampShift(at.x - half, at.x + half, canvas->rectTransform()->Size().x);
    self->SetAnchoredPosition({at.x + shift, at.y});
    // The pointer stays on the target: it moves back by what the bubble moved.
    if (RectTransform* pointer = point.Get())
      pointer->SetAnchoredPosition({aim.x - (at.x + shift), pointer->AnchoredPosition().y});
    RaiseOver(*bubble, *canvas, clearAbove);
  }
  co_await WaitForSeconds{time};

  showing = false;
  SetShown(false);
  if (complete) complete();
}
