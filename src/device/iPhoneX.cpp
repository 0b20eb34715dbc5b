// The notch decorations: gone without a notch, fitted to the insets with one. Their canvas keeps
// one unit per pixel, so the insets apply as they are.
#include "device/iPhoneX.h"

#include "device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

void iPhoneX::OnEnable() {
  if (!Device::iPhoneX()) {
    gameObject->SetActive(false);
    return;
  }
  const Device::Insets insets = Device::SafeInsets();
  if (RectTransform* band = top.Get()) {
    band->gameObject->SetActive(insets.top > 0);
    band->SetSizeDelta({band->SizeDelta().x, insets.top});
  }
  if (RectTransform* indicator = bottom.Get()) {
    indicator->gameObject->SetActive(insets.bottom > 0);
    indicator->SetAnchoredPosition({indicator->AnchoredPosition().x, insets.bottom / 2});
  }
}
