// HudCover: one look at the screen stack and the privacy notice per frame (the notice is found
// once, not searched for every frame); the canvas is switched only when that changes.
#include "scenes/HudCover.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "screen_stack/StackUI.h"
#include "screens/PrivacyStatement.h"

bool HudCover::PopupShown(const PrivacyStatement* privacy) {
  if (StackUI* stack = StackUI::TryInstance(); stack != nullptr && stack->FrameCount() > 0) return true;
  const GameObject* panel = privacy != nullptr ? privacy->popup.Get() : nullptr;
  return panel != nullptr && panel->activeInHierarchy();
}

void HudCover::Awake() {
  if (hud.Get() == nullptr) hud = GetComponent<UI::Canvas>();
}

void HudCover::Start() { notice = Object::FindObjectOfType<PrivacyStatement>(true); }

void HudCover::LateUpdate() {
  UI::Canvas* canvas = hud.Get();
  if (canvas == nullptr) return;
  const bool show = !PopupShown(notice.Get());
  if (canvas->enabled() != show) canvas->SetEnabled(show);
}
