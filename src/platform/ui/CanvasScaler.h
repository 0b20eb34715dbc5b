// Scales a root canvas to the screen: a layout authored at a reference resolution (540 x 960,
// the portrait phone) keeps its proportions on any window, matching its width, height or a blend.
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"

namespace UI {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    // one canvas unit is scaleFactor pixels whatever the screen
    ScaleWithScreenSize,  // the reference resolution is scaled to the screen
  };

  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend the width's and the height's factors by matchWidthOrHeight
    Expand,              // the smaller factor: the whole reference layout fits on any screen shape
  };

  CanvasScaler() { wantsFrameCalls = false; }
  CanvasScaler(const CanvasScaler& other) = default;

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;                 // default: scale with the screen
  Vector2 referenceResolution{540, 960};                                  // canvas units the layout is authored in
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;  // default: the blend below
  float matchWidthOrHeight = 0.5f;  // 0 match width, 1 height, default 0.5 (blend)
  float scaleFactor = 1;            // pixels per unit in ConstantPixelSize, default 1

  // Screen pixels per canvas unit on a screen of that many pixels.
  float ScaleFor(Vector2 screen) const;
};

}  // namespace UI
