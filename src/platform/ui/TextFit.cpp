// Best-fit font size: a binary search, as a taller font never makes text narrower or shorter.
#include "platform/ui/TextFit.h"

#include <algorithm>

namespace UI {

int TextFit::BestFitSize(const std::function<Vector2(int size)>& measure, Vector2 box, int minSize, int maxSize) {
  minSize = std::max(minSize, 1);
  maxSize = std::max(maxSize, minSize);
  // A hair of slack: measured extents are rounded to whole pixels by the font engine.
  constexpr float kSlack = 0.01f;
  const auto fits = [&](int size) {
    const Vector2 extent = measure(size);
    return extent.x <= box.x + kSlack && extent.y <= box.y + kSlack;
  };
  if (fits(maxSize)) return maxSize;
  int low = minSize;   // best known fit (or the floor)
  int high = maxSize;  // known not to fit
  if (!fits(low)) return minSize;
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    if (fits(mid)) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return low;
}

}  // namespace UI
