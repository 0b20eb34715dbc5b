// Hides the gameplay overlay while a popup is up (any stacked screen, or the privacy notice), so
// its badges and buttons never show through a popup's veil; it comes back once the last one closes.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class PrivacyStatement;
namespace UI {
class Canvas;
}  // namespace UI

class HudCover final : public Component {
 public:
  HudCover() = default;
  HudCover(const HudCover& other) = default;

  Handle<UI::Canvas> hud;  // the overlay's canvas; the one on this object when unset

  // Whether a popup is up now: a screen on the stack, or the notice's panel.
  static bool PopupShown(const PrivacyStatement* notice);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  Handle<PrivacyStatement> notice;  // the scene's privacy notice, looked up once at start
};
