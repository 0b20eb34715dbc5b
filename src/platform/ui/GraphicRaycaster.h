// Finds the graphics of one canvas under a screen point, for the event system. A canvas without
// a raycaster (flying effects, decorations) never catches pointers.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEventData.h"

namespace UI {

class GraphicRaycaster : public Component {
 public:
  GraphicRaycaster() { wantsFrameCalls = false; }
  GraphicRaycaster(const GraphicRaycaster& other) = default;

  // Appends every raycast-target graphic of this canvas under the point (masks respected),
  // in no particular order; `canvasRank` is the canvas's place in draw order.
  void Raycast(Vector2 screen, int canvasRank, std::vector<RaycastResult>& results) const;

  // Every enabled raycaster.
  static std::vector<GraphicRaycaster*> All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace UI
