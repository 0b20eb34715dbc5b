// The switch buttons: a picture that shows the switch, flipped on each click. MusicButton
// drives the effects switch and SoundButton the music switch, as the settings screens are
// wired; VibrateButton the vibration switch.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace UI {
class Image;
}
struct Sprite;

class Toggle : public Component {
 public:
  Handle<UI::Image> image;      // the button's picture
  const Sprite* on = nullptr;   // shown while the switch is on
  const Sprite* off = nullptr;  // shown while it is off

  virtual bool IsOn() const = 0;
  virtual void SetIsOn(bool value) = 0;

  void OnClick();  // flips the switch (which stores it and tells the controller), then Show
  void Show();     // the picture of the current switch

 protected:
  void OnEnable() override { Show(); }
};

class MusicButton final : public Toggle {
 public:
  bool IsOn() const override;
  void SetIsOn(bool value) override;
};

class SoundButton final : public Toggle {
 public:
  bool IsOn() const override;
  void SetIsOn(bool value) override;
};

// The vibration switch ("vibratemode").
class VibrateButton final : public Toggle {
 public:
  bool IsOn() const override;
  void SetIsOn(bool value) override;
};
