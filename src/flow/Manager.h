// The long-lived components that receive the game's phases (init, start, win, lose, replay,
// next) from the game manager, in the order of its list.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class IManager {
 public:
  virtual ~IManager() = default;
  virtual void Init() = 0;
  virtual void StartGame() = 0;
  virtual void RePlay() = 0;
  virtual void Next() = 0;
  virtual void Lose() = 0;
  virtual void Win() = 0;
};

// A manager does nothing in a phase unless it overrides it.
class Manager : public Component, public IManager {
 public:
  void Init() override {}
  void Lose() override {}
  void RePlay() override {}
  void StartGame() override {}
  void Win() override {}
  void Next() override {}
};
