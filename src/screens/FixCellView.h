// Snaps a table view so that the cell nearest a chosen point comes to rest on it once the finger
// lifts, and reports the live cells nearest first while the list moves.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEvent.h"
#include "screens/TableView.h"

class FixCellView : public Component {
 public:
  FixCellView() = default;
  FixCellView(const FixCellView& other) = default;

  UI::UiEvent<const std::vector<Transform*>&> OnScroll;  // the live cells' transforms, nearest first
  Handle<Transform> pointCenter;                         // the snap point; this object's transform when unset
  float speedFix = 10;                       // share of the way to the target covered per second, default 10
  Handle<TableView> tableView;               // the list on this object, found at wake-up
  Handle<UI::ScrollRect> scrollRect;         // its scroll container, found at wake-up
  std::vector<Handle<Transform>> cellViews;  // the live cells' transforms at the last refresh, nearest first
  float rowSize = 0;                         // half the height of the first row, set at start
  Coroutine fixing;                          // the snap motion while it runs

  static constexpr float StartDelay = 0.1f;  // seconds after enabling before the first snap
  static constexpr float Arrived = 0.1f;     // distance to the target at which the motion stops

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  // Copies the live cells into cellViews sorted by distance to the snap point and raises OnScroll.
  void RefreshOrder();
  void StartSnap();
  Routine FirstSnap();
  Routine SnapMotion();
  Vector3 Measured(const Transform& cell) const;  // a cell's middle: its pivot shifted by rowSize along the axis
  bool Horizontal() const;
};
