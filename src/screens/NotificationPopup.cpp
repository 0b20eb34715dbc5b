// The notice's labels and its confirm button, wired while it is shown.
#include "screens/NotificationPopup.h"

#include "platform/ui/Text.h"
#include "screen_stack/StackUI.h"
#include "screens/RippleButton.h"

void NotificationPopup::UpdateUI(const std::string& titleText, const std::string& statusText) {
  if (UI::Text* label = title.Get()) label->SetText(titleText);
  if (UI::Text* label = status.Get()) label->SetText(statusText);
}

NotificationPopup* NotificationPopup::Tell(const std::string& titleText, const std::string& statusText) {
  StackUI* stack = StackUI::TryInstance();
  NotificationPopup* popup = stack != nullptr ? stack->Show<NotificationPopup>() : nullptr;
  if (popup != nullptr) popup->UpdateUI(titleText, statusText);
  return popup;
}

void NotificationPopup::Show(const Payload& data) {
  if (RippleButton* confirm = confirmButton.Get()) confirm->onClick.AddListener([this] { Dismiss(); }, this);
  MonoFrame::Show(data);
}

void NotificationPopup::Dismiss() {
  if (RippleButton* confirm = confirmButton.Get()) confirm->onClick.RemoveAllListeners();
  MonoFrame::Dismiss();
}
