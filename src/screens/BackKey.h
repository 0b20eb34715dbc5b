// A phone's Back (Escape on a keyboard): it closes the screen on top, as its close button would
// (the win screen goes on to the next level, the lose screen replays), and on the board in play
// opens the pause screen. The privacy notice waits for its answer, so
// Back leaves it up.
#pragma once

#include "platform/engine/Component.h"

class BackKey final : public Component {
 public:
  BackKey() = default;
  BackKey(const BackKey& other) = default;

  // What one press of Back does now.
  static void Press();

 protected:
  void Update() override;
};
