// The message popup's content and its two buttons.
#include "screens/YesNoPopup.h"

#include "platform/ui/Text.h"

void YesNoPopup::SetContent(const std::optional<std::string>& yesLabel, const std::optional<std::string>& noLabel,
                            const std::optional<std::string>& message, std::function<void()> onYes,
                            std::function<void()> onNo) {
  if (GameObject* yes = buttonYes.Get()) yes->SetActive(yesLabel.has_value());
  if (GameObject* no = buttonNo.Get()) no->SetActive(noLabel.has_value());
  actionYes = std::move(onYes);
  actionNo = std::move(onNo);
  if (UI::Text* label = title.Get()) label->SetText(message.value_or(""));
  if (UI::Text* label = yesText.Get()) label->SetText(yesLabel.value_or(""));
}

void YesNoPopup::Yes() {
  // Taken out first: the action may open another screen, and must run once.
  std::function<void()> action = std::move(actionYes);
  actionYes = nullptr;
  if (action) action();
  SlideOut();
}

void YesNoPopup::No() {
  std::function<void()> action = std::move(actionNo);
  actionNo = nullptr;
  if (action) action();
  SlideOut();
}

void YesNoPopup::OnCloseButtonClicked() {
  actionYes = nullptr;
  actionNo = nullptr;
  SlideOut();
}
