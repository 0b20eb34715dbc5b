// A notice with a title, a status line and one confirm button that closes it at once.
#pragma once

#include <string>

#include "platform/engine/Handle.h"
#include "screen_stack/MonoFrame.h"

class RippleButton;
namespace UI {
class Text;
}

class NotificationPopup final : public MonoFrame {
 public:
  static constexpr const char* ClassName = "NotificationPopup";

  Handle<UI::Text> title;              // the heading
  Handle<UI::Text> status;             // the line under it
  Handle<RippleButton> confirmButton;  // closes the popup

  NotificationPopup() = default;
  NotificationPopup(const NotificationPopup& other) = default;

  void UpdateUI(const std::string& titleText, const std::string& statusText);
  // Wires the confirm button to close the popup, then the base show.
  void Show(const Payload& data) override;
  // Unwires the confirm button, then the base dismiss.
  void Dismiss() override;
  void OnCloseButtonClicked() override { Dismiss(); }
};
