// The consent screen: its panel slides away and its veil fades when it is closed, and the store
// remembers at once that the player has seen it.
#pragma once

#include <string>

#include "screen_stack/SlideOutFrame.h"

class GDPRPopup : public SlideOutFrame {
 public:
  static constexpr const char* ClassName = "GDPRPopup";

  GDPRPopup() = default;
  GDPRPopup(const GDPRPopup& other) = default;

  std::string link;  // the privacy policy page (a setting of the build)

  // Bound to its button: the same as the close button.
  void OnClick() { OnCloseButtonClicked(); }
  // Gdpr is set at once; the panel slides to the top and the veil fades over timeMove, then the
  // screen closes.
  void OnCloseButtonClicked() override;
  // Bound to the policy link.
  void OpenLink();
};
