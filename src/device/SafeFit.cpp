// The safe-area fit of a full-screen layer: anchored at its parent's centre, sized to the safe
// area over its scale, scaled down only when the safe area is smaller than the layout.
#include "device/SafeFit.h"

#include <algorithm>

#include "device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Canvas.h"

SafeFit::Fit SafeFit::Compute(Vector2 parentSize, float top, float bottom, Vector2 reference) {
  Fit fit;
  const Vector2 safe{parentSize.x, std::max(1.0f, parentSize.y - top - bottom)};
  fit.scale = std::min({1.0f, safe.x / std::max(reference.x, 1.0f), safe.y / std::max(reference.y, 1.0f)});
  fit.scale = std::max(fit.scale, 0.01f);
  fit.size = {safe.x / fit.scale, safe.y / fit.scale};
  fit.offsetY = (bottom - top) / 2;
  return fit;
}

void SafeFit::Apply() {
  RectTransform* rt = rectTransform();
  const Transform* parent = transform->parent();
  const RectTransform* box = parent != nullptr ? parent->AsRect() : nullptr;
  if (rt == nullptr || box == nullptr) return;
  float scale = 1;
  if (UI::Canvas* canvas = GetComponentInParent<UI::Canvas>()) {
    UI::Canvas* root = canvas->rootCanvas() != nullptr ? canvas->rootCanvas() : canvas;
    root->UpdateRootLayout();
    scale = root->scaleFactor() > 0 ? root->scaleFactor() : 1;
  }
  const Device::Insets insets = Device::SafeInsets();
  const Fit fit = Compute(box->Size(), insets.top / scale, insets.bottom / scale, reference);
  const Vector2 centre{0.5f, 0.5f};
  if (rt->AnchorMin() != centre || rt->AnchorMax() != centre) rt->SetAnchors(centre, centre);
  if (rt->SizeDelta() != fit.size) rt->SetSizeDelta(fit.size);
  const Vector2 at{0, fit.offsetY};
  if (rt->AnchoredPosition() != at) rt->SetAnchoredPosition(at);
  const Vector3 s{fit.scale, fit.scale, 1};
  if (transform->LocalScale() != s) transform->SetLocalScale(s);
  // A bleed spans the parent whole: its edges, in this layer's units, from this layer's corners.
  const Vector2 whole = box->Size();
  const Vector2 low{-whole.x / 2 / fit.scale + fit.size.x / 2,
                    (-whole.y / 2 - fit.offsetY) / fit.scale + fit.size.y / 2};
  const Vector2 high{whole.x / 2 / fit.scale - fit.size.x / 2,
                     (whole.y / 2 - fit.offsetY) / fit.scale - fit.size.y / 2};
  for (const Handle<RectTransform>& handle : bleeds) {
    RectTransform* bleed = handle.Get();
    if (bleed == nullptr) continue;
    if (bleed->OffsetMin() != low) bleed->SetOffsetMin(low);
    if (bleed->OffsetMax() != high) bleed->SetOffsetMax(high);
  }
}
