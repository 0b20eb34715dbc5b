// The safe-area move, on the panel's rectangle transform. The initial layout is read once, the
// first time it is needed, so applying twice never moves the panel twice.
#include "device/SafeArea.h"

#include <cmath>

#include "device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Canvas.h"

void SafeArea::OnEnable() {
  if (Device::iPhoneX()) ApplyX();
}

void SafeArea::Apply() {
  if (Device::iPhoneX()) {
    ApplyX();
  } else {
    RestoreX();
  }
}

bool SafeArea::AnchoredAtPoint() const {
  const RectTransform* rt = rectTransform();
  const Vector2 d = rt->AnchorMax() - rt->AnchorMin();
  return d.x * d.x + d.y * d.y < 0.0001f;
}

void SafeArea::Capture() {
  if (captured) return;
  const RectTransform* rt = rectTransform();
  anchoredPosition = rt->AnchoredPosition();
  offsetMin = rt->OffsetMin();
  offsetMax = rt->OffsetMax();
  captured = true;
}

void SafeArea::LateUpdate() {
  if (Device::iPhoneX() && ReadDevice()) ApplyX();
}

bool SafeArea::ReadDevice() {
  if (!fromDevice) return false;
  // The insets are screen pixels; the panel moves in the units of its canvas.
  float scale = 1;
  if (UI::Canvas* canvas = GetComponentInParent<UI::Canvas>()) {
    UI::Canvas* root = canvas->rootCanvas();
    if (root == nullptr) root = canvas;
    root->UpdateRootLayout();
    scale = root->scaleFactor();
  }
  if (scale <= 0) scale = 1;
  const Device::Insets insets = Device::SafeInsets();
  const float newTop = insets.top / scale;
  const float newBottom = insets.bottom / scale;
  const bool changed = newTop != top || newBottom != bottom;
  top = newTop;
  bottom = newBottom;
  return changed;
}

void SafeArea::ApplyX() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  Capture();
  ReadDevice();
  if (AnchoredAtPoint()) {
    Vector2 position = anchoredPosition;
    if (std::fabs(rt->AnchorMin().y) < 0.001f) {
      position.y += bottom;
    } else {
      position.y -= top;
    }
    rt->SetAnchoredPosition(position);
  } else {
    rt->SetOffsetMin({offsetMin.x, offsetMin.y + bottom});
    rt->SetOffsetMax({offsetMax.x, offsetMax.y - top});
  }
}

void SafeArea::RestoreX() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  Capture();
  if (AnchoredAtPoint()) {
    rt->SetAnchoredPosition(anchoredPosition);
  } else {
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
  }
}
