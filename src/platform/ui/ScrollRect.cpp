// ScrollRect: pointer drags in viewport space fed to the scroll motion, and the content moved by
// its anchored position.
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace UI {

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return rectTransform();
}

void ScrollRect::SyncMotion() {
  motion.horizontal = horizontal;
  motion.vertical = vertical;
  motion.movementType = movementType;
  motion.elasticity = elasticity;
  motion.inertia = inertia;
  motion.decelerationRate = decelerationRate;
}

ScrollGeometry ScrollRect::Geometry() const {
  ScrollGeometry g;
  const RectTransform* view = ViewRect();
  const RectTransform* list = content.Get();
  if (view == nullptr || list == nullptr) return g;
  g.view = view->rect();
  // The content's corners in the viewport's space (the content may sit under another parent).
  const Rect r = list->rect();
  const Vector3 corners[2] = {{r.x, r.y, 0}, {r.xMax(), r.yMax(), 0}};
  Vector3 a = view->InverseTransformPoint(list->TransformPoint(corners[0]));
  Vector3 b = view->InverseTransformPoint(list->TransformPoint(corners[1]));
  g.content = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  g.contentPivot = list->Pivot();
  return g;
}

bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
  const RectTransform* view = ViewRect();
  const Canvas* canvas = GetComponentInParent<Canvas>();
  if (view == nullptr || canvas == nullptr) return false;
  local = canvas->ScreenToLocal(*view, screen);
  return true;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* list = content.Get();
  if (list == nullptr || list->AnchoredPosition() == position) return;
  list->SetAnchoredPosition(position);
  Engine::visualDirty = true;
}

Vector2 ScrollRect::normalizedPosition() const { return ScrollMotion::NormalizedPosition(Geometry()); }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  RectTransform* list = content.Get();
  if (list == nullptr) return;
  const ScrollGeometry g = Geometry();
  Vector2 position = list->AnchoredPosition();
  const float rangeX = g.content.width - g.view.width;
  const float rangeY = g.content.height - g.view.height;
  // Moving the content by d moves its lower edge by d in view space (same scale assumed).
  if (rangeX > 0) position.x += (g.view.x - value.x * rangeX) - g.content.x;
  if (rangeY > 0) position.y += (g.view.y - value.y * rangeY) - g.content.y;
  motion.StopMovement();
  SetContentPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { motion.StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* list = content.Get();
  Vector2 local;
  if (list == nullptr || !PointerInView(eventData.position, local)) return;
  SyncMotion();
  dragPointer = eventData.pointerId;
  motion.BeginDrag(list->AnchoredPosition(), local);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* list = content.Get();
  Vector2 local;
  if (list == nullptr || !motion.Dragging() || eventData.pointerId != dragPointer) return;
  if (!PointerInView(eventData.position, local)) return;
  SyncMotion();
  SetContentPosition(motion.Drag(local, Geometry(), list->AnchoredPosition()));
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.pointerId == dragPointer) motion.EndDrag();
}

void ScrollRect::OnEnable() { hasLast = false; }

void ScrollRect::OnDisable() {
  motion.EndDrag();
  motion.StopMovement();
}

void ScrollRect::LateUpdate() {
  RectTransform* list = content.Get();
  if (list == nullptr) return;
  SyncMotion();
  // Real time: a paused game (time scale 0) still scrolls its menus.
  SetContentPosition(motion.Step(list->AnchoredPosition(), Geometry(), Time::unscaledDeltaTime));
  const Vector2 position = list->AnchoredPosition();
  const Rect bounds = Geometry().content;
  if (!hasLast || position != lastPosition || bounds.width != lastContent.width ||
      bounds.height != lastContent.height) {
    const bool first = !hasLast;
    hasLast = true;
    lastPosition = position;
    lastContent = bounds;
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
}

}  // namespace UI
