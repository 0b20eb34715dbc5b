// The level flow: which board the player plays (a saved board in progress, else the authored
// board of the level, else a generated one), the level number on a win, loss or skip, the
// generated board kept for another try after a loss, and each level's start and end in analytics.
#pragma once

#include <memory>
#include <string>

#include "flow/GameManager.h"
#include "flow/Manager.h"
#include "persistence/TimeCountDown.h"
#include "platform/engine/Handle.h"

class GameLoader;
class GameObject;
class SubGame;

// A manager singleton: TryInstance() is the game manager's level flow, null when its list holds none.
class Game final : public Manager, public SingletonManager<Game> {
 public:
  static constexpr int TargetFrameRate = 60;

  Handle<::GameLoader> gameLoader;               // the board builder (set in the scene)
  Handle<GameObject> subObject;                  // the scene object carrying the current play component
  Handle<::SubGame> subGame;                     // the play component of the current level
  std::unique_ptr<TimeCountDown> timeCountRate;  // the rate-prompt timer, made at start

  ::SubGame* SubGame() const { return subGame.Get(); }

  void Init() override;       // target frame rate 60
  void StartGame() override;  // a new play component, then the current level loads
  void Win() override;        // stars, level + 1, analytics
  void Lose() override;       // analytics; a generated level keeps its shape for another deal
  void Next() override;       // NextLevel

  // Loads level with a fresh undo history (callers set CurrentLevel and clear the saved boards).
  void LoadLevel(int level);
  // Level from its first board as the current level: the saved boards go, then LoadLevel.
  void PlayLevel(int level);
  // The current level (already advanced by the win), fresh.
  void NextLevel();
  // The level counts as passed; the next one loads.
  void Skip();
  // The level just won, again, with a fresh deal.
  void ReplayGame();
  // The current level again, fresh (the lose screen's replay).
  void ReloadGame();

 protected:
  void Awake() override;  // installs the level flow's link for the screens
  void Start() override;

 private:
  Routine LoadRoutine(int level);
  void StartLoad(int level);
  void TransitionAnalytics(const std::string& placement);

  Coroutine loading;  // the load routine in progress, if any
};
