// The scene component that sets the ad placements up once per process and survives scene
// loads; a second one (the main scene loaded again) removes itself. Also the panel component
// that would hold a native ad, which the game never shows.
#pragma once

#include <memory>
#include <string>

#include "persistence/TimeCountDown.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class AdsCenter final : public Component {
 public:
  static inline Handle<AdsCenter> Instance;  // the living centre
  int interTimeCount = 60;                   // seconds between interstitials (scene value)
  std::shared_ptr<TimeCountDown> interTime;  // spacing of interstitials; cleared at start, never read

  // The main-thread hand-over the placements use: the engine's dispatcher.
  static void PostToMainThread(std::function<void()> action, double delaySeconds);

 protected:
  void Awake() override;
  void Start() override;
};

class NativeAdsView final : public Component {
 protected:
  void OnEnable() override;   // hides its own panel every time
  void OnDestroy() override;  // asks a loaded native placement for a new ad
};
