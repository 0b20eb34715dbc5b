// Screen grid points from the main camera's orthographic view.
#include "board_view/Grid.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

std::vector<Vector3> Grid::GetPointsToScreen(int row, int colume) {
  std::vector<Vector3> points;
  const Camera* camera = Camera::main();
  if (row <= 1 || colume <= 1 || camera == nullptr) return points;
  const float height = 2 * camera->orthographicSize;
  const float width = height * camera->aspect();
  const Vector3 eye = camera->transform->Position();
  const Vector3 lowerLeft{eye.x - width / 2, eye.y - height / 2, 0};
  for (int i = 1; i < row; ++i)
    for (int j = 1; j < colume; ++j)
      points.push_back(lowerLeft + Vector3{width / static_cast<float>(colume) * static_cast<float>(j),
                                           height / static_cast<float>(row) * static_cast<float>(i), 0});
  return points;
}
