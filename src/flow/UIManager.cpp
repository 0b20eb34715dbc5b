// The win and lose screens are opened by name: a scene without their templates logs the missing
// one and play goes on.
#include "flow/UIManager.h"

#include <string>

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "audio/SoundManager.h"
#include "persistence/Settings.h"
#include "platform/engine/Application.h"
#include "screen_stack/StackUI.h"

void UIManager::Win() {
  Manager::Win();
  if (StackUI* stack = StackUI::TryInstance()) stack->Show("WinUI", {}, false, true);
}

void UIManager::Lose() {
  Manager::Lose();
  if (StackUI* stack = StackUI::TryInstance()) stack->Show("LoseUI", {}, false, true);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayLose();
}

void UIManager::Start() { StartCoroutine(StartRoutine()); }

Routine UIManager::StartRoutine() {
  co_await WaitForSeconds{BannerDelay};
  if (Zelto::Settings::CurrentLevel() <= 0) co_return;
  Media::Show(Ads::Type::Banner, nullptr, nullptr);
  if (Application::internetReachability() == NetworkReachability::NotReachable) co_return;
  const EventData started = {{"ad_type", std::string("Banner")},
                             {"placement", std::string("start_game")},
                             {"result", std::string("start")},
                             {"connection", 1}};
  Analytics::LogEvent("video_ads_started", started);
  const EventData watched = {{"ad_type", std::string("Banner")},
                             {"placement", std::string("start_game")},
                             {"result", std::string("watched")},
                             {"connection", 1}};
  Analytics::LogEvent("video_ads_watch", watched);
}
