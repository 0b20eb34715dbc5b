// The inner points of a row x column grid laid over the main camera's view, for placing
// pictures evenly over the screen.
#pragma once

#include <vector>

#include "platform/Vector.h"

class Grid final {
 public:
  // For i = 1 .. row - 1 (outer) and j = 1 .. colume - 1: the view's lower-left corner plus
  // (width / colume x j, height / row x i), z 0. Empty when row or colume is at most 1, or
  // without a main camera.
  static std::vector<Vector3> GetPointsToScreen(int row, int colume);
};
