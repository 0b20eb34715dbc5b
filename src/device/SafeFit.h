// Keeps a full-screen layer (a stacked screen, the privacy notice) inside the safe area of a phone
// with a notch: the layer's rectangle becomes the screen less the notch and the home indicator,
// and when that is shorter (or narrower) than the layout it was made for, the layer scales down
// as a whole so nothing of it goes under the notch. Without a notch it fills its parent as before.
#pragma once

#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class RectTransform;

class SafeFit final : public Component {
 public:
  SafeFit() { wantsFrameCalls = true; }
  SafeFit(const SafeFit& other) = default;

  Vector2 reference{540, 960};  // the layout's size in canvas units: the layer never lays out smaller
  // Stretched children that still cover the whole screen, notch included (a popup's veil).
  std::vector<Handle<RectTransform>> bleeds;

  // Fits the rectangle to the safe area now.
  void Apply();

  // The scale and size (canvas units) of a layer in a parent of parentSize with insets top and
  // bottom (canvas units): the scale is at most 1, size times scale is the safe area.
  struct Fit {
    float scale = 1;
    Vector2 size;
    float offsetY = 0;  // the safe area's centre above the parent's, canvas units
  };
  static Fit Compute(Vector2 parentSize, float top, float bottom, Vector2 reference);

 protected:
  void Start() override { Apply(); }
  // The insets are pixels and the canvas follows the screen: a new size fits again.
  void LateUpdate() override { Apply(); }
};
