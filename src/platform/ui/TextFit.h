// The font-size search behind labels that shrink to fit: the largest whole size whose laid-out
// text fits the label's box. The measuring is passed in, so the search runs without a renderer.
#pragma once

#include <functional>

#include "platform/Vector.h"

namespace UI {

struct TextFit {
  // measure(size) answers the text's extent at that font size (already wrapped when the label
  // wraps). Answers the largest size in [minSize, maxSize] that fits `box`, or minSize when none
  // does (the text then overflows, as on any label). minSize above maxSize is treated as equal.
  static int BestFitSize(const std::function<Vector2(int size)>& measure, Vector2 box, int minSize, int maxSize);
};

}  // namespace UI
