// CanvasScaler: picks the scale mode's factor; the canvas applies it when it lays itself out.
#include "platform/ui/CanvasScaler.h"

#include "platform/ui/CanvasScaling.h"

namespace UI {

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (screenMatchMode == ScreenMatchMode::Expand) return CanvasScaling::ExpandFactor(screen, referenceResolution);
  return CanvasScaling::ScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

}  // namespace UI
