// Buttons for a test layout that fill the booster stocks; nothing in the game calls them.
#pragma once

#include "persistence/Settings.h"
#include "platform/engine/Component.h"

class Test final : public Component {
 public:
  Test() { wantsFrameCalls = false; }
  void AddShuffle() { Zelto::Settings::AddShuffle(9999999); }
  void AddHint() { Zelto::Settings::AddHint(999); }
  void AddRevert() { Zelto::Settings::AddRevert(999); }
};
