// How a canvas authored for one reference resolution scales to the real screen: the factor that
// turns canvas units into screen pixels. Free of scene types, so tests can run it alone.
#pragma once

#include "platform/Vector.h"

namespace UI {

struct CanvasScaling {
  // Screen pixels per canvas unit for a screen of `screen` pixels and a layout authored at
  // `reference` units. match 0 follows the width, 1 the height; values between blend the two
  // on a logarithmic scale, so 0.5 treats halving one side and doubling the other alike.
  // A zero or negative size on either side answers 1.
  static float ScaleFactor(Vector2 screen, Vector2 reference, float match);
  // The smaller of the width's and the height's factors, so the reference rectangle fits whole
  // inside the screen; the canvas grows along the longer side. Sizes as for ScaleFactor.
  static float ExpandFactor(Vector2 screen, Vector2 reference);
  // The canvas size in canvas units for that screen.
  static Vector2 CanvasSize(Vector2 screen, float scaleFactor);
};

}  // namespace UI
