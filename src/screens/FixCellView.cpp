// FixCellView: the cell order by distance to the snap point and the motion that brings the nearest
// cell onto it.
#include "screens/FixCellView.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/ui/ScrollRect.h"
#include "screens/TableView.h"
#include "screens/TableViewCell.h"

namespace {

bool PressedThisFrame() {
  if (Input::GetMouseButtonDown(0)) return true;
  return std::any_of(Input::touches().begin(), Input::touches().end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

bool ReleasedThisFrame() {
  if (Input::GetMouseButtonUp(0)) return true;
  return std::any_of(Input::touches().begin(), Input::touches().end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
}

}  // namespace

void FixCellView::Awake() {
  tableView = GetComponent<TableView>();
  scrollRect = GetComponent<UI::ScrollRect>();
  if (!pointCenter) pointCenter = transform;
}

void FixCellView::Start() {
  if (UI::ScrollRect* scroll = scrollRect.Get()) {
    // The snap motion places the content itself: no bounds spring and no coasting against it.
    scroll->movementType = UI::MovementType::Unrestricted;
    scroll->inertia = false;
  }
  TableView* list = tableView.Get();
  if (list != nullptr && list->datasource && list->NumberOfSections() > 0) {
    rowSize = list->datasource->GetRowHeight(*list, 0, 0) / 2;
  }
}

void FixCellView::OnEnable() { StartCoroutine(FirstSnap()); }

Routine FixCellView::FirstSnap() {
  co_await WaitForSeconds{StartDelay};
  RefreshOrder();
  if (!cellViews.empty()) StartSnap();
}

void FixCellView::Update() {
  if (PressedThisFrame() && fixing.Running()) StopCoroutine(fixing);
  if (ReleasedThisFrame()) {
    if (cellViews.empty()) return;
    StartSnap();
  }
  RefreshOrder();
}

bool FixCellView::Horizontal() const {
  const TableView* list = tableView.Get();
  return list != nullptr && list->direction == TableView::Direction::Horizontal;
}

Vector3 FixCellView::Measured(const Transform& cell) const {
  // The cell's middle: cells hang from their leading edge (the left edge of a horizontal list's
  // cell, the top edge of a vertical one), so the middle is half a row along the axis from the
  // pivot, the same point the snap motion brings onto the snap point.
  const Vector3 p = cell.Position();
  return Horizontal() ? Vector3{p.x + rowSize, p.y, p.z} : Vector3{p.x, p.y - rowSize, p.z};
}

void FixCellView::RefreshOrder() {
  cellViews.clear();
  const TableView* list = tableView.Get();
  const Transform* center = pointCenter.Get();
  if (list == nullptr || center == nullptr) return;
  for (const Handle<TableViewCell>& cell : list->VisibleCells())
    if (cell) cellViews.emplace_back(cell->transform);
  const Vector3 point = center->Position();
  std::stable_sort(cellViews.begin(), cellViews.end(), [&](const Handle<Transform>& a, const Handle<Transform>& b) {
    return Vector3::Distance(point, Measured(*a)) < Vector3::Distance(point, Measured(*b));
  });
  if (cellViews.empty()) return;
  std::vector<Transform*> order;
  order.reserve(cellViews.size());
  for (const Handle<Transform>& t : cellViews) order.push_back(t.Get());
  OnScroll.Invoke(order);
}

void FixCellView::StartSnap() {
  if (fixing.Running()) StopCoroutine(fixing);
  fixing = StartCoroutine(SnapMotion());
}

Routine FixCellView::SnapMotion() {
  const UI::ScrollRect* scroll = scrollRect.Get();
  RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
  const Transform* nearest = cellViews.empty() ? nullptr : cellViews.front().Get();
  const Transform* center = pointCenter.Get();
  if (content == nullptr || nearest == nullptr || center == nullptr) co_return;
  const Vector3 cell = nearest->Position();
  const Vector3 point = center->Position();
  Vector3 target = content->Position();
  if (Horizontal()) {
    target.x -= cell.x + rowSize - point.x;
  } else {
    target.y -= cell.y - rowSize - point.y;
  }
  Handle<RectTransform> moving = content;
  while (RectTransform* c = moving.Get()) {
    if (Vector3::Distance(c->Position(), target) <= Arrived) break;
    const float t = std::clamp(Time::deltaTime * speedFix, 0.0f, 1.0f);
    c->SetPosition(Vector3::Lerp(c->Position(), target, t));
    co_await NextFrame{};
  }
}
