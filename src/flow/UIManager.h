// The screen manager: opens the win and lose screens when the game manager announces a win or
// a loss, and two seconds after start asks for the banner from the second level on.
#pragma once

#include "flow/GameManager.h"
#include "flow/Manager.h"
#include "platform/engine/Handle.h"

// A manager singleton: TryInstance() is the game manager's registered UIManager.
class UIManager final : public Manager, public SingletonManager<UIManager> {
 public:
  void Win() override;   // opens WinUI
  void Lose() override;  // opens LoseUI, then the lose sound

  static constexpr float BannerDelay = 2;  // seconds after start before the banner request

 protected:
  void Start() override;

 private:
  Routine StartRoutine();
};
