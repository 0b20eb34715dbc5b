// The pause screen's operations. Replay reports the abandoned attempt before the level restarts.
#include "screens/PauseUI.h"

#include <string>

#include "analytics/Analytics.h"
#include "core/Debug.h"
#include "persistence/BuildConfig.h"
#include "persistence/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Graphic.h"
#include "screen_stack/StackUI.h"
#include "screens/HomeUI.h"
#include "screens/PlayLink.h"
#include "screens/RateMePopup.h"
#include "screens/SettingUI.h"

using Zelto::Settings;

void PauseUI::Show(const Payload& data) {
  RectTransform* area = levelArea.Get();
  if (!listPlaced && area != nullptr && Resources::Exists(LevelViewPath)) {
    if (GameObject* source = Resources::LoadTemplate(LevelViewPath)) {
      GameObject* list = Object::Instantiate(source, area);
      if (RectTransform* rt = list->transform->AsRect()) {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
      }
      list->SetActive(true);
      listPlaced = true;
    }
  }
  SlideOutFrame::Show(data);
}

void PauseUI::OnCloseButtonClicked() { SlideOut(); }

void PauseUI::Pause() {
  if (Transform* panel = main.Get()) panel->gameObject->SetActive(false);
  if (UI::Graphic* veil = bg.Get()) veil->gameObject->SetActive(false);
}

void PauseUI::Resume() {
  if (Transform* panel = main.Get()) panel->gameObject->SetActive(true);
  if (UI::Graphic* veil = bg.Get()) veil->gameObject->SetActive(true);
}

void PauseUI::RePlay() {
  PlayLink& play = PlayLink::Current();
  Analytics::LogEvent(
      "level_finish",
      {{"level", Settings::CurrentLevel()}, {"result", std::string("replay")}, {"time", play.PlayTime()}});
  Analytics::Flush();
  play.Reload();
  SlideOut();
}

void PauseUI::Rate() { RateMePopup::RateOrSaySo(); }

void PauseUI::OpenSettings() {
  if (StackUI* stack = StackUI::TryInstance()) stack->Show<SettingUI>();
}

void PauseUI::Home() {
  // PLAY on the opening scene starts the level from the store: the board goes there first, so
  // the player comes back to the same board.
  PlayLink::Current().StoreBoard();
  Engine::Current().LoadScene(HomeUI::SceneIndex);
}

void PauseUI::Leaderboard() {}

void PauseUI::OpenDailyRewards() {
  if (StackUI* stack = StackUI::TryInstance()) stack->Show("DailyRewardUI", {}, false, true);
}

void PauseUI::OpenQuests() {
  if (StackUI* stack = StackUI::TryInstance()) stack->Show("QuestUI", {}, false, true);
}

void PauseUI::OpenHowToPlay() {
  if (StackUI* stack = StackUI::TryInstance()) stack->Show("DemoUI", {}, false, true);
}

void PauseUI::OpenLink() {
  const std::string& address = BuildConfig::Current().privacyPolicyUrl;
  if (address.empty()) {
    Debug::LogWarning("PauseUI: no privacy-policy address is configured");
    return;
  }
  Application::OpenURL(address);
}
