// The decorations drawn for a phone with a notch (the notch band at the top, the home indicator
// at the bottom): hidden on a device without one, sized to the device's insets on one that has it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class RectTransform;

class iPhoneX final : public Component {
 public:
  iPhoneX() { wantsFrameCalls = false; }
  iPhoneX(const iPhoneX& other) = default;

  Handle<RectTransform> top;     // the notch band, stretched along the top edge; its height follows the inset
  Handle<RectTransform> bottom;  // the home indicator, centred in the bottom inset

 protected:
  void OnEnable() override;
};
