// Graphic: colour, the pressed tint and the rectangle hit test shared by every UI graphic.
#include "platform/ui/Graphic.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

namespace UI {

Graphic::Graphic() {
  wantsFrameCalls = false;
  SetKind(KindBit);
}

void Graphic::MarkDirty() {
  Engine::visualDirty = true;
  ++version;
}

void Graphic::SetColor(Color value) {
  if (value == tint) return;
  tint = value;
  MarkDirty();
}

void Graphic::SetStateTint(Color value) {
  if (value == stateTint) return;
  stateTint = value;
  MarkDirty();
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screen, const Canvas& on) const {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return false;
  const Vector2 local = on.ScreenToLocal(*rt, screen);
  const Rect r = rt->rect();
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

void Graphic::OnEnable() { MarkDirty(); }
void Graphic::OnDisable() { MarkDirty(); }

}  // namespace UI
