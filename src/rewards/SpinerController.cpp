// The wheel's start, its spin and its segments.
#include "rewards/SpinerController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ads/Media.h"
#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "persistence/Constants.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewards.h"
#include "screens/Texts.h"

using Zelto::Settings;

void SpinerItem::Initialize(std::shared_ptr<::SpinerBonus> bonus) {
  spinerBonus = std::move(bonus);
  if (spinerBonus == nullptr) return;
  if (UI::Text* label = value.Get()) {
    label->SetColor(spinerBonus->color);
    label->SetText(std::to_string(spinerBonus->Value()));
  }
  if (UI::Image* picture = image.Get()) picture->SetSprite(spinerBonus->Icon());
  if (GameObject* mark = done.Get()) mark->SetActive(false);
  if (GameObject* content = main.Get()) content->SetActive(true);
}

void SpinerItem::Collect() {
  if (GameObject* mark = done.Get()) mark->SetActive(true);
  if (GameObject* content = main.Get()) content->SetActive(false);
  if (dynamic_cast<const CoinBonus*>(spinerBonus.get()) != nullptr)
    EventDispatcher::Instance().Dispatch(EventKey::COIN_CHANGED_SPINER, Payload(spinerBonus->Value()));
}

const std::vector<std::shared_ptr<SpinerBonus>>& SpinerController::SpinerBonus() const {
  static const std::vector<std::shared_ptr<::SpinerBonus>> none;
  return spinerBonusGroup ? spinerBonusGroup->spinerBonus : none;
}

void SpinerController::ShowVideosLeft() {
  if (UI::Text* label = watchCount.Get()) label->SetText(std::to_string(VideosLeft()));
  if (UI::Text* label = watchCaption.Get()) Texts::Set(label, Texts::SpinsLeft, VideosLeft());
}

void SpinerController::Start() {
  const SpinerResource* resource = SpinerResource::Instance();
  const SpinerBonusGroup* group = resource != nullptr ? resource->GetSpinerBonusGroup() : nullptr;
  if (resource != nullptr && group == nullptr)
    Debug::LogError("SpinerController: the prize wheel has no prize sets; it stays hidden");
  if (group != nullptr && group->spinerBonus.size() < spinerItems.size()) {
    Debug::LogError(
        Debug::Format("SpinerController: a prize set has {0} prizes for {1} segments; the wheel stays hidden",
                      {std::to_string(group->spinerBonus.size()), std::to_string(spinerItems.size())}));
    group = nullptr;
  }
  if (group == nullptr) {
    gameObject->SetActive(false);
    return;
  }
  spinerBonusGroup = *group;
  Initialize();
  ShowButton();
}

void SpinerController::Initialize() {
  if (!spinerBonusGroup) return;
  for (size_t i = 0; i < spinerItems.size() && i < spinerBonusGroup->spinerBonus.size(); ++i)
    if (SpinerItem* item = spinerItems[i].Get()) item->Initialize(spinerBonusGroup->spinerBonus[i]);
  ShowVideosLeft();
}

void SpinerController::ShowButton() {
  if (GameObject* press = button.Get()) press->SetActive(!spinning && VideosLeft() > 0);
  ShowVideosLeft();
}

void SpinerController::Run() {
  if (spinning || !spinerBonusGroup || VideosLeft() <= 0) return;
  const Handle<SpinerController> self(this);
  auto watched = [self] {
    if (SpinerController* wheel = self.Get()) wheel->Spin(Random::Range(0, 360));
  };
  if (playVideo != nullptr) {
    playVideo(watched);
  } else if (Media::RewardedLoaded()) {
    Media::Show(Ads::Type::Rewarded, watched, [] {});
  }
}

bool SpinerController::Spin(int angle) {
  if (spinning || !spinerBonusGroup || VideosLeft() <= 0) return false;
  const int at = spinerBonusGroup->IndexOf(angle);
  SpinerItem* item =
      at >= 0 && static_cast<size_t>(at) < spinerItems.size() ? spinerItems[static_cast<size_t>(at)].Get() : nullptr;
  if (item == nullptr) {
    Debug::LogError(Debug::Format("SpinerController: no segment of the wheel shows a prize at {0} degrees; no prize",
                                  {std::to_string(angle)}));
    return false;
  }
  {
    // The video counted and the prize credited in one group: a process killed in between keeps
    // both or neither, and closing the screen mid-spin loses nothing.
    IPlayerPrefs::Transaction prize;
    Settings::SetWatchVideoCount(VideosWatched() + 1);
    spinerBonusGroup->spinerBonus[static_cast<size_t>(at)]->Get();
  }
  spinning = true;
  ShowButton();
  StartCoroutine(Rotation(Handle<SpinerItem>(item), angle));
  return true;
}

Routine SpinerController::Rotation(Handle<SpinerItem> spinerItem, int angle) {
  struct Progress {
    float t = 0;            // eased share of the travel
    bool finished = false;  // the tween has run its five seconds
  };
  auto progress = std::make_shared<Progress>();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayPrizeWheel();
  const int travel = Turns * 360 - angle;
  // Real time, so the wheel also turns while the game's time scale is 0. The end is the tween's
  // own completion: the eased value reads 1 in floats a few frames before the five seconds are up.
  DOVirtual::Float(0, 1, SpinSeconds, [progress](float v) { progress->t = v; })
      .SetEase(Ease::OutQuint)
      .SetUpdate(true)
      .SetTarget(this)
      .OnComplete([progress] {
        progress->t = 1;
        progress->finished = true;
      });
  do {
    co_await NextFrame{};
    if (Transform* face = main.Get())
      face->SetLocalRotationZ(static_cast<float>(travel) * std::clamp(progress->t, 0.0f, 1.0f));
  } while (!progress->finished);
  if (SpinerItem* item = spinerItem.Get()) item->Collect();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayBonus();
  spinning = false;
  ShowButton();
}

int SpinerController::VideosWatched() {
  const DailyRewards* calendar = DailyRewards::Instance();
  if (calendar == nullptr) return Settings::WatchVideoCount();
  const std::string period = calendar->PeriodStart().ToRoundTripString();
  if (IPlayerPrefs::GetString(WATCH_VIDEO_PERIOD) != period) {
    IPlayerPrefs::Transaction newPeriod;
    Settings::SetWatchVideoCount(0);
    IPlayerPrefs::SetString(WATCH_VIDEO_PERIOD, period);
  }
  return Settings::WatchVideoCount();
}

int SpinerController::VideosLeft() { return Constants::WatchVideoMax - VideosWatched(); }
