// The manager of managers: holds the ordered manager list of the scene, owns the global game
// state, and broadcasts each phase to every manager in list order before announcing it on the
// event bus and changing the state.
#pragma once

#include <functional>
#include <vector>

#include "core/EventDispatcher.h"
#include "flow/GameState.h"
#include "flow/Manager.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SingletonMono.h"

// A scene-bound singleton: TryInstance() answers the scene's game manager, whose list is
// initialised the moment it is registered (its wake-up, or a lookup that finds it first).
class GameManager final : public SingletonBind<GameManager, Manager> {
 public:
  using ActionManager = std::function<void(Manager*)>;

  static inline GameState gameState = GameState::None;  // the global state; None at start

  // Filled by the scene builder, in broadcast order; this component itself is never in it.
  std::vector<Handle<Manager>> managers;

  const std::vector<Handle<Manager>>& Managers() const { return managers; }

  // The first manager of the list that is a T; null when there is none.
  template <class T>
  T* GetManager() const {
    for (const auto& m : managers)
      if (auto* hit = dynamic_cast<T*>(m.Get())) return hit;
    return nullptr;
  }

  void Init() override;       // broadcast Init, then MANAGER_INIT
  void StartGame() override;  // broadcast, MANAGER_STARTGAME, state Playing
  void Win() override;        // broadcast, MANAGER_WIN, state Win
  void Lose() override;       // broadcast, MANAGER_LOSE, state Lose
  void RePlay() override;     // broadcast, MANAGER_REPLAY, state Playing
  void Next() override;       // broadcast, MANAGER_NEXT, state Playing
  // State None, then the active scene is built anew.
  void Reload();
  void SendEvent(EventKey eventName, const Payload& data);

  static void SetState(GameState state) { gameState = state; }
  static bool IsState(GameState state) { return gameState == state; }

  virtual void RunAllAction(const ActionManager& action);
  virtual void AddThread(Manager* manager);  // appends and calls its Init
  virtual void RemoveThread(Manager* manager);

 protected:
  void OnRegistered() override { Init(); }
};

// The cached lookup of a manager class through the game manager's list: a failed lookup leaves
// the cache empty and is tried again on the next request.
template <class T>
T* CachedManager(Handle<T>& cache) {
  if (cache.Get() == nullptr) {
    if (GameManager* gm = GameManager::TryInstance()) cache = gm->GetManager<T>();
  }
  return cache.Get();
}

// The registry form of the singletons, for a manager of the game manager's list: its one instance
// is the one that list holds (the phases reach the managers through the list, and a manager
// outside it takes no part in the game), found through it and kept while it lives. A manager
// derives from it beside Manager, with itself as T. TryInstance() answers null without a line
// while there is no game manager or its list holds none (a failed lookup is tried again next
// time); Instance() logs the scene-bound singleton's error line then.
template <class T>
class SingletonManager {
 public:
  static T* TryInstance() { return CachedManager(instance); }
  static T* Instance() {
    T* found = TryInstance();
    if (found == nullptr) singleton_detail::LogNotInScene<T>();
    return found;
  }

 private:
  static inline Handle<T> instance;  // the cached lookup; reads null once the manager is gone
};

// A manager with no behaviour of its own; reachable for game code that wants one.
class PlayerManager final : public Manager, public SingletonManager<PlayerManager> {};
