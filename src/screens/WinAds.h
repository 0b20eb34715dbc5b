// The win screen's lower panel: either the entry to the prize wheel or the advert panel, drawn
// once when the screen starts (the advert panel hides itself, so on that draw neither shows).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameObject;

class WinAds final : public Component {
 public:
  static constexpr int NativeDrawMax = 50;  // draws 0..50 of 0..99 go to the advert panel

  Handle<GameObject> spiner;     // the entry to the prize wheel
  Handle<GameObject> nativeAds;  // the advert panel

  WinAds() = default;
  WinAds(const WinAds& other) = default;

  // Shows one of the two for a draw from 0 to 99.
  void Choose(int draw);

 protected:
  void Start() override;
};
