// The knob sits inset by one unit from the edge of its state; the pill shows that state's picture.
#include "screens/SlidingToggle.h"

#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"

void SlidingToggle::SetValue(bool value) {
  if (value == m_value) return;
  m_value = value;
  Apply();
}

void SlidingToggle::Apply() {
  if (RectTransform* knob = handle.Get()) {
    if (m_value) {
      knob->SetAnchors({1, 0}, {1, 1});
      knob->SetPivot({1, 0.5f});
      knob->SetAnchoredPosition({-1, 0});
    } else {
      knob->SetAnchors({0, 0}, {0, 1});
      knob->SetPivot({0, 0.5f});
      knob->SetAnchoredPosition({1, 0});
    }
  }
  if (UI::Image* pill = background.Get()) pill->SetSprite(m_value ? backgroundOn : backgroundOff);
}
