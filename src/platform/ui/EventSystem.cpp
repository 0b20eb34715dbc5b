// EventSystem: the pointer state machine (press, drag past a threshold, release, click on the
// element that took the press) run over the engine's touches once per frame.
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiSystem.h"

namespace UI {

namespace {

std::vector<Handle<EventSystem>>& Registry() {
  static std::vector<Handle<EventSystem>> list;
  return list;
}

Vector2 MousePoint() {
  const Vector3 p = Input::mousePosition();
  return {p.x, p.y};
}

float Length(Vector2 v) { return std::hypot(v.x, v.y); }

// The objects from go up to the root.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go != nullptr ? go->transform : nullptr; t != nullptr; t = t->parent())
    out.push_back(t->gameObject);
  return out;
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& list = Registry();
  std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return it->Get();
  return nullptr;
}

void EventSystem::OnEnable() {
  UiSystem::Install();
  auto& list = Registry();
  std::erase_if(list, [this](const Handle<EventSystem>& h) { return !h || h.Get() == this; });
  list.emplace_back(this);
}

void EventSystem::OnDisable() {
  // Pointers held now are let go without a click, so no button stays pressed; when a handler
  // of this frame's pass disabled it, once the pass is over.
  if (processing) {
    releasePending = true;
  } else {
    ReleaseAll();
  }
  std::erase_if(Registry(), [this](const Handle<EventSystem>& h) { return !h || h.Get() == this; });
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const {
  results.clear();
  const std::vector<Canvas*> order = Canvas::Ordered();
  for (GraphicRaycaster* raycaster : GraphicRaycaster::All()) {
    const Canvas* canvas = raycaster->GetComponent<Canvas>();
    const auto at = std::find(order.begin(), order.end(), canvas);
    if (at == order.end()) continue;
    raycaster->Raycast(screen, static_cast<int>(at - order.begin()), results);
  }
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.IsAbove(b); });
}

RaycastResult EventSystem::RaycastTop(Vector2 screen) const {
  std::vector<RaycastResult> results;
  RaycastAll(screen, results);
  return results.empty() ? RaycastResult{} : results.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto it = over.find(pointerId);
  if (it != over.end()) return it->second;
  // The mouse asked about before the first pointer pass: look now.
  return pointerId == -1 && RaycastTop(MousePoint()).isValid();
}

void EventSystem::Process() {
  processing = true;
  ProcessPointers();
  processing = false;
  if (releasePending) {
    releasePending = false;
    ReleaseAll();
  }
}

void EventSystem::ReleaseAll() {
  for (auto& [id, p] : pointers) Release(p, false);
  pointers.clear();
  over.clear();
  mouseCast = false;
}

void EventSystem::ProcessPointers() {
  // Touches that ended last frame are done; their answers go with them.
  for (auto it = pointers.begin(); it != pointers.end();) {
    if (it->second.ended) {
      over.erase(it->first);
      it = pointers.erase(it);
    } else {
      ++it;
    }
  }
  std::set<int> seen;
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    seen.insert(touch.fingerId);
    const bool fresh = !pointers.contains(touch.fingerId);
    PointerEventData& p = pointers[touch.fingerId];
    p.pointerId = touch.fingerId;
    p.delta = fresh ? Vector2{} : touch.position - p.position;
    p.position = touch.position;
    p.pointerCurrentRaycast = RaycastTop(touch.position);
    // Kept as a flag: an element hit now still counts this frame after a click destroys it.
    over[touch.fingerId] = p.pointerCurrentRaycast.isValid();
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(p);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (fresh) Press(p);  // a touch first seen mid-way (the system was enabled meanwhile)
        Move(p);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (!fresh) {  // a touch never pressed here has nothing to release
          Move(p);
          Release(p, touch.phase == TouchPhase::Ended);
        }
        p.ended = true;
        break;
    }
  }
  // A touch that vanished without ending (input reset, focus loss) lets go without a click.
  for (auto it = pointers.begin(); it != pointers.end();) {
    if (it->first != -1 && !seen.contains(it->first)) {
      Release(it->second, false);
      over.erase(it->first);
      it = pointers.erase(it);
    } else {
      ++it;
    }
  }
  // The mouse pointer itself. Its presses normally arrive as touch 0, so here it only hovers;
  // when the mouse is not simulated as a touch, its button drives this pointer instead.
  PointerEventData& mouse = pointers[-1];
  mouse.pointerId = -1;
  const Vector2 at = MousePoint();
  mouse.delta = at - mouse.position;
  mouse.position = at;
  // Anything that changes what lies under the pointer (a move, a new screen, a graphic shown or
  // hidden) asks for a draw, so an unchanged draw count means an unchanged answer.
  const Engine* engine = Engine::CurrentOrNull();
  const int draws = engine != nullptr ? engine->DrawCount() : -1;
  if (!mouseCast || at != mouseCastAt || draws != mouseCastDraws || draws < 0) {
    mouse.pointerCurrentRaycast = RaycastTop(at);
    mouseCast = true;
    mouseCastAt = at;
    mouseCastDraws = draws;
  }
  over[-1] = mouse.pointerCurrentRaycast.isValid();
  if (!Input::simulateMouseWithTouches) {
    if (Input::GetMouseButtonDown(0)) Press(mouse);
    if (Input::GetMouseButton(0)) Move(mouse);
    if (Input::GetMouseButtonUp(0)) {
      Move(mouse);
      Release(mouse, true);
    }
  }
}

void EventSystem::Press(PointerEventData& p) {
  GameObject* hit = p.pointerCurrentRaycast.gameObject.Get();
  p.eligibleForClick = true;
  p.delta = {};
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  Enter(p, hit);
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, p, &IPointerDownHandler::OnPointerDown);
  // An element that only clicks still takes the press, so its release can click it.
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  p.pointerPress = pressed;
  p.rawPointerPress = hit;
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (p.pointerDrag) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        p.pointerDrag, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void EventSystem::Move(PointerEventData& p) {
  Enter(p, p.pointerCurrentRaycast.gameObject.Get());
  GameObject* drag = p.pointerDrag.Get();
  if (drag == nullptr) return;
  if (!p.dragging) {
    const bool past =
        !p.useDragThreshold || Length(p.position - p.pressPosition) >= static_cast<float>(pixelDragThreshold);
    if (!past) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
    p.dragging = true;
    // A press on a button inside a scroll list becomes the list's drag: the button lets go
    // and will not click.
    if (p.pointerPress.Get() != drag) {
      ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
      p.eligibleForClick = false;
      p.pointerPress = nullptr;
      p.rawPointerPress = nullptr;
    }
  } else if (p.delta == Vector2{}) {
    return;
  }
  if (GameObject* still = p.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(still, p, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerEventData& p, bool allowClick) {
  GameObject* pressed = p.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, p, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler =
      ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.gameObject.Get());
  if (allowClick && pressed != nullptr && pressed == clickHandler && p.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, p, &IPointerClickHandler::OnPointerClick);
  }
  if (p.dragging) {
    if (GameObject* drag = p.pointerDrag.Get())
      ExecuteEvents::Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
  }
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
  // A lifted finger hovers nothing.
  Enter(p, nullptr);
}

void EventSystem::Enter(PointerEventData& p, GameObject* target) {
  GameObject* old = p.pointerEnter.Get();
  if (old == target) return;
  const std::vector<GameObject*> oldChain = Chain(old);
  const std::vector<GameObject*> newChain = Chain(target);
  // Exits from the old leaf up to the first object the new chain shares; enters likewise.
  for (GameObject* go : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), go) != newChain.end()) break;
    ExecuteEvents::Execute<IPointerExitHandler>(go, p, &IPointerExitHandler::OnPointerExit);
  }
  p.pointerEnter = target;
  for (GameObject* go : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), go) != oldChain.end()) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(go, p, &IPointerEnterHandler::OnPointerEnter);
  }
}

}  // namespace UI
