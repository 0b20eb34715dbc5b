// HudCover: one look at the screen stack and the privacy notice per frame; the canvas is switched
// only when that changes.
#include "scenes/HudCover.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "screens/PrivacyStatement.h"
#include "screens/StackUI.h"

bool HudCover::PopupShown() {
  if (StackUI* stack = StackUI::Instance(); stack != nullptr && stack->FrameCount() > 0) return true;
  for (PrivacyStatement* notice : Object::FindObjectsOfType<PrivacyStatement>())
    if (GameObject* panel = notice->popup.Get(); panel != nullptr && panel->activeInHierarchy()) return true;
  return false;
}

void HudCover::Awake() {
  if (hud.Get() == nullptr) hud = GetComponent<UI::Canvas>();
}

void HudCover::LateUpdate() {
  UI::Canvas* canvas = hud.Get();
  if (canvas == nullptr) return;
  const bool show = !PopupShown();
  if (canvas->enabled() != show) canvas->SetEnabled(show);
}
