// The phase broadcasts. Every manager hears a phase before the bus announces it and before the
// state changes, so a manager's Win or Lose still sees Playing.
#include "flow/GameManager.h"

#include <algorithm>

#include "core/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

void GameManager::RunAllAction(const ActionManager& action) {
  // The list may grow while a phase runs (AddThread from a handler): walk it by index.
  for (size_t i = 0; i < managers.size(); ++i) {
    Manager* manager = managers[i].Get();
    if (manager == nullptr) {
      Debug::LogError("Manager not found");
      continue;
    }
    action(manager);
  }
}

void GameManager::Init() {
  RunAllAction([](Manager* m) { static_cast<IManager*>(m)->Init(); });
  EventDispatcher::Instance().Dispatch(EventKey::MANAGER_INIT);
}

void GameManager::StartGame() {
  RunAllAction([](Manager* m) { static_cast<IManager*>(m)->StartGame(); });
  EventDispatcher::Instance().Dispatch(EventKey::MANAGER_STARTGAME);
  SetState(GameState::Playing);
}

void GameManager::Win() {
  RunAllAction([](Manager* m) { static_cast<IManager*>(m)->Win(); });
  EventDispatcher::Instance().Dispatch(EventKey::MANAGER_WIN);
  SetState(GameState::Win);
}

void GameManager::Lose() {
  RunAllAction([](Manager* m) { static_cast<IManager*>(m)->Lose(); });
  EventDispatcher::Instance().Dispatch(EventKey::MANAGER_LOSE);
  SetState(GameState::Lose);
}

void GameManager::RePlay() {
  RunAllAction([](Manager* m) { static_cast<IManager*>(m)->RePlay(); });
  EventDispatcher::Instance().Dispatch(EventKey::MANAGER_REPLAY);
  SetState(GameState::Playing);
}

void GameManager::Next() {
  RunAllAction([](Manager* m) { static_cast<IManager*>(m)->Next(); });
  EventDispatcher::Instance().Dispatch(EventKey::MANAGER_NEXT);
  SetState(GameState::Playing);
}

void GameManager::Reload() {
  SetState(GameState::None);
  Engine& engine = Engine::Current();
  engine.LoadScene(engine.ActiveSceneIndex());
}

void GameManager::SendEvent(EventKey eventName, const Payload& data) {
  EventDispatcher::Instance().Dispatch(eventName, data);
}

void GameManager::AddThread(Manager* manager) {
  managers.emplace_back(manager);
  if (manager != nullptr) static_cast<IManager*>(manager)->Init();
}

void GameManager::RemoveThread(Manager* manager) {
  std::erase_if(managers, [manager](const Handle<Manager>& m) { return m.Get() == manager; });
}
