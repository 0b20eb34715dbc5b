// The developer's keys in a window: F3 switches the frame-time overlay, F4 the on-screen log.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class FPSDisplay;
class IDebug;

class DeveloperKeys final : public Component {
 public:
  static constexpr int FrameTimeKey = 3;  // F3
  static constexpr int LogKey = 4;        // F4

  DeveloperKeys() = default;
  DeveloperKeys(const DeveloperKeys& other) = default;

  Handle<FPSDisplay> frameTime;  // the overlay F3 switches on and off
  Handle<IDebug> log;            // the on-screen log F4 shows and hides

 protected:
  void Update() override;
};
