// The message popup: a title and up to two buttons, each with an optional action. The booster,
// skip and revive buttons open it as the "no video right now" notice with a single "OK" button.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "screen_stack/SlideOutFrame.h"

namespace UI {
class Text;
}

class YesNoPopup final : public SlideOutFrame {
 public:
  static constexpr const char* ClassName = "YesNoPopup";

  Handle<GameObject> buttonYes;     // shown only when a yes text is given
  Handle<GameObject> buttonNo;      // shown only when a no text is given
  std::function<void()> actionYes;  // run by Yes before the popup closes; none by default
  std::function<void()> actionNo;   // run by No before the popup closes; none by default
  Handle<UI::Text> title;           // the message
  Handle<UI::Text> yesText;         // the Yes button's label (the No label keeps its authored text)

  YesNoPopup() = default;
  YesNoPopup(const YesNoPopup& other) = default;

  // Fills the popup: a button shows only when its text is given; a missing title writes an empty one.
  void SetContent(const std::optional<std::string>& yesLabel, const std::optional<std::string>& noLabel,
                  const std::optional<std::string>& message, std::function<void()> onYes, std::function<void()> onNo);

  void Yes();  // bound to the Yes button: its action, then the slide-out close
  void No();   // bound to the No button: its action, then the slide-out close
  // The close control: drops both actions at once and slides out.
  void OnCloseButtonClicked() override;
};
