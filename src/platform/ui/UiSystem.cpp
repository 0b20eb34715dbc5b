// UiSystem: the hook functions, each forwarding to the canvases and the current event system.
#include "platform/ui/UiSystem.h"

#include "platform/engine/EngineHooks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace UI {

void UiSystem::Install() {
  if (EngineHooks::overlayDraw) return;
  EngineHooks::pointerPhase = [] {
    Canvas::LayoutAll();
    if (EventSystem* events = EventSystem::current()) events->Process();
  };
  EngineHooks::overlayDraw = [](IRenderer& renderer) { Canvas::DrawAll(renderer); };
  EngineHooks::screenResized = [] { Canvas::LayoutAll(); };
  EngineHooks::pointerOverUI = [](int fingerId) {
    EventSystem* events = EventSystem::current();
    return events != nullptr && events->IsPointerOverGameObject(fingerId);
  };
}

}  // namespace UI
