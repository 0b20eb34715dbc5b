// Canvas scale factor: a logarithmic blend of the width and height ratios.
#include "platform/ui/CanvasScaling.h"

#include <algorithm>
#include <cmath>

namespace UI {

float CanvasScaling::ScaleFactor(Vector2 screen, Vector2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  match = std::clamp(match, 0.0f, 1.0f);
  // Blending logarithms instead of the ratios: a plain average would favour the side that grew.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaling::ExpandFactor(Vector2 screen, Vector2 reference) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

Vector2 CanvasScaling::CanvasSize(Vector2 screen, float scaleFactor) {
  if (scaleFactor <= 0) return screen;
  return {screen.x / scaleFactor, screen.y / scaleFactor};
}

}  // namespace UI
