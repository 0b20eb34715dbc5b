// The opening scene's operations: the level shown is the stored one, PLAY loads the main scene
// (which resumes that level, from its stored board when one is kept), the round buttons open
// their screens on the scene's own stack.
#include "screens/HomeUI.h"

#include "persistence/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "screen_stack/StackUI.h"
#include "screens/SettingUI.h"
#include "screens/Texts.h"

void HomeUI::OnEnable() {
  if (UI::Text* label = levelLabel.Get()) Texts::Set(label, Texts::LevelNumber, Zelto::Settings::CurrentLevel() + 1);
}

bool HomeUI::MayOpen() const {
  const StackUI* stack = StackUI::TryInstance();
  return !leaving && stack != nullptr && stack->FrameCount() == 0;
}

void HomeUI::Play() {
  if (!MayOpen()) return;
  leaving = true;
  Engine::Current().LoadScene(PlaySceneIndex);
}

void HomeUI::OpenDailyRewards() {
  if (MayOpen()) StackUI::TryInstance()->Show("DailyRewardUI", {}, false, true);
}

void HomeUI::OpenQuests() {
  if (MayOpen()) StackUI::TryInstance()->Show("QuestUI", {}, false, true);
}

void HomeUI::OpenSettings() {
  if (MayOpen()) StackUI::TryInstance()->Show<SettingUI>();
}
