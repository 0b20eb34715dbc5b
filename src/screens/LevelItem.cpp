// LevelItem: showing one level on a button, and playing it.
#include "screens/LevelItem.h"

#include <string>

#include "analytics/Analytics.h"
#include "core/Debug.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "screens/LevelView.h"
#include "screens/LevelViewCell.h"
#include "screens/PlayLink.h"

using Zelto::Settings;

const ReviewData* LevelItem::Review() {
  if (!reviewData) reviewData = Settings::Review();
  return reviewData ? &*reviewData : nullptr;
}

void LevelItem::ScrollCellIndex(LevelViewCell* cell, int idx) {
  levelViewCell = cell;
  levelView = cell != nullptr ? cell->levelView.Get() : nullptr;
  UpdateLevel(idx);
}

void LevelItem::UpdateLevel(int index) {
  levelIndex = index;
  if (UI::Text* label = Index.Get()) label->SetText(std::to_string(index + 1));
  if (auto* picture = GetComponent<UI::Image>()) {
    picture->SetColor(index == Settings::CurrentLevel() ? current : normal);
  }
  const ReviewData* review = Review();
  const int earned = review != nullptr && review->ContainsKey(index) ? review->Item(index) : 0;
  for (size_t k = 0; k < stars.size(); ++k) {
    if (UI::Image* star = stars[k].Get()) star->gameObject->SetActive(static_cast<int>(k) < earned);
  }
}

void LevelItem::PlayGame() {
  LevelView* list = levelView.Get();
  PlayLink& play = PlayLink::Current();
  Analytics::LogEvent(
      "level_finish",
      {{"level", Settings::CurrentLevel()}, {"result", std::string("leave")}, {"time", play.PlayTime()}});
  Analytics::Flush();
  if (list != nullptr) {
    if (MonoFrame* screen = list->pauseUI.Get()) screen->OnCloseButtonClicked();
  }
  if (!play.PlayLevel(levelIndex)) Debug::LogError("LevelItem: no level flow in the scene to load the level");
}
