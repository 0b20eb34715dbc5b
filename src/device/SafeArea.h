// Moves a panel out of the notch and home-indicator areas on a phone that has them: a panel
// anchored at a point moves as a whole (up from the bottom, down from the top), a stretched panel
// has its lower edge raised and its upper edge lowered. Elsewhere the panel keeps its layout.
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"

class SafeArea final : public Component {
 public:
  SafeArea() = default;
  SafeArea(const SafeArea& other) = default;

  float top = 0;           // how far the upper edge moves down, canvas units
  float bottom = 0;        // how far the lower edge moves up, canvas units
  bool fromDevice = true;  // take top and bottom from the device's insets (pixels over the canvas scale)

  // ApplyX on a device with a notch, else RestoreX. Can be bound to a control.
  void Apply();
  void ApplyX();
  void RestoreX();

 protected:
  void OnEnable() override;
  // The insets are pixels and the canvas scale follows the screen: a new screen size moves the
  // panel again.
  void LateUpdate() override;

 private:
  // True for a panel anchored at one point, false for a stretched one.
  bool AnchoredAtPoint() const;
  void Capture();
  // Reads top and bottom from the device when fromDevice; true when they changed.
  bool ReadDevice();

  bool captured = false;     // the initial layout below has been read from the panel
  Vector2 anchoredPosition;  // the panel's initial anchored position
  Vector2 offsetMin;         // its initial lower-left offset
  Vector2 offsetMax;         // its initial upper-right offset
};
