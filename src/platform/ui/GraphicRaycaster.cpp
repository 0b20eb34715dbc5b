// GraphicRaycaster: walks its canvas in draw order, so a result's depth says what lies on top.
#include "platform/ui/GraphicRaycaster.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiSystem.h"

namespace UI {

namespace {

std::vector<Handle<GraphicRaycaster>>& Registry() {
  static std::vector<Handle<GraphicRaycaster>> list;
  return list;
}

void Walk(const Canvas& canvas, Transform* node, Vector2 screen, int canvasRank, int& depth,
          std::vector<RaycastResult>& results) {
  GameObject* go = node->gameObject;
  if (!go->activeSelf()) return;
  if (node != canvas.transform && go->GetComponent<Canvas>() != nullptr) return;  // its own raycaster's
  if (const RectMask2D* mask = go->GetComponent<RectMask2D>(); mask != nullptr && mask->isActiveAndEnabled()) {
    // Outside the mask nothing under it is visible, so nothing under it can be hit.
    if (const RectTransform* rt = node->AsRect()) {
      const Vector2 local = canvas.ScreenToLocal(*rt, screen);
      const Rect r = rt->rect();
      if (local.x < r.x || local.x > r.xMax() || local.y < r.y || local.y > r.yMax()) return;
    }
  }
  for (const auto& component : go->Components()) {
    const auto* graphic = engine_detail::ComponentAs<const Graphic>(component.get());
    if (graphic == nullptr || !graphic->isActiveAndEnabled()) continue;
    ++depth;
    if (graphic->raycastTarget && graphic->Raycast(screen, canvas)) {
      const int sorting = canvas.EffectiveSortingOrder();
      results.push_back({Handle<GameObject>(go), screen, sorting, canvasRank, depth});
    }
  }
  for (Transform* child : node->Children()) Walk(canvas, child, screen, canvasRank, depth, results);
}

}  // namespace

void GraphicRaycaster::Raycast(Vector2 screen, int canvasRank, std::vector<RaycastResult>& results) const {
  const Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->isActiveAndEnabled()) return;
  int depth = 0;
  Walk(*canvas, canvas->transform, screen, canvasRank, depth, results);
}

std::vector<GraphicRaycaster*> GraphicRaycaster::All() {
  auto& list = Registry();
  std::erase_if(list, [](const Handle<GraphicRaycaster>& h) { return !h; });
  std::vector<GraphicRaycaster*> out;
  for (const auto& h : list)
    if (h->isActiveAndEnabled()) out.push_back(h.Get());
  return out;
}

void GraphicRaycaster::OnEnable() {
  UiSystem::Install();
  auto& list = Registry();
  std::erase_if(list, [this](const Handle<GraphicRaycaster>& h) { return !h || h.Get() == this; });
  list.emplace_back(this);
}

void GraphicRaycaster::OnDisable() {
  std::erase_if(Registry(), [this](const Handle<GraphicRaycaster>& h) { return !h || h.Get() == this; });
}

}  // namespace UI
