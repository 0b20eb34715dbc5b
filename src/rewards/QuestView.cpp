// The quest list, its rows, the claim flag and the feeding of the quests.
#include "rewards/QuestView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Clock.h"
#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Backend.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/QuestData.h"
#include "screens/Texts.h"

using Zelto::Settings;

namespace {

const Sprite* Art(const std::string& name) {
  Engine* engine = Engine::CurrentOrNull();
  IBackend* backend = engine != nullptr ? engine->GetBackend() : nullptr;
  return backend != nullptr && !name.empty() ? backend->Sprites().TryFind(name) : nullptr;
}

void Report(QuestName name, int32_t number) {
  if (QuestResource* quests = QuestResource::Instance())
    if (QuestData* quest = quests->Find(name)) quest->AddProgress(number);
}

}  // namespace

std::optional<std::vector<Payload>> QuestView::GetData() {
  QuestResource* quests = QuestResource::Instance();
  if (quests == nullptr) return std::nullopt;
  std::vector<Payload> data;
  for (const auto& quest : quests->quests) data.emplace_back(quest);
  return data;
}

void QuestItem::UpdateUI(View* owner, const Payload& data) {
  Item::UpdateUI(owner, data);
  const auto* shown = std::any_cast<std::shared_ptr<QuestData>>(&data);
  if (shown == nullptr || *shown == nullptr) {
    Debug::LogError("QuestItem: the row's data is not a quest; the row stays empty");
    quest = nullptr;
    return;
  }
  quest = *shown;
  UpdateUI();
}

void QuestItem::UpdateUI() {
  if (quest == nullptr) return;
  const QuestInfo* current = quest->Step();
  const bool done = current == nullptr;
  // A finished quest shows its last step, filled.
  const QuestInfo* shown = done && !quest->Info.empty() ? &quest->Info.back() : current;
  const int32_t value = quest->Progress();
  const int32_t needed = shown != nullptr ? shown->Needed : 0;
  const bool claimable = !done && value >= needed;
  const int32_t steps = static_cast<int32_t>(quest->Info.size());
  // A step's description is the id of its counted text, filled with what the step needs.
  if (UI::Text* label = title.Get()) {
    if (shown != nullptr && !shown->Description.empty()) {
      Texts::Set(label, Texts::Id{shown->Description}, shown->Needed);
    } else {
      label->SetText("");
    }
  }
  if (UI::Text* label = step.Get()) {
    if (done) {
      Texts::Set(label, Texts::QuestDone);
    } else {
      Texts::Set(label, Texts::QuestStep, {std::to_string(quest->Level()), std::to_string(steps)});
    }
  }
  if (UI::Text* label = progress.Get())
    Texts::Set(label, Texts::Progress, {std::to_string(std::min(value, needed)), std::to_string(needed)});
  if (UI::Image* fill = bar.Get())
    fill->SetFillAmount(needed > 0 ? std::min(1.0f, static_cast<float>(value) / static_cast<float>(needed)) : 1.0f);
  if (UI::Image* picture = icon.Get()) picture->SetSprite(Art(quest->Icon));
  const ::RewardInfo* first =
      shown != nullptr && !shown->RewardInfo.empty() ? shown->RewardInfo.front().get() : nullptr;
  if (UI::Image* picture = rewardIcon.Get()) picture->SetSprite(first != nullptr ? Art(first->Icon()) : nullptr);
  if (GameObject* group = reward.Get()) group->SetActive(first != nullptr && !done);
  if (UI::Text* label = rewardText.Get()) {
    if (first != nullptr && !done) {
      Texts::Set(label, Texts::Amount, first->count);
    } else {
      label->SetText("");
    }
  }
  if (GameObject* button = claimButton.Get()) button->SetActive(claimable);
  if (GameObject* mark = doneMark.Get()) mark->SetActive(done);
}

void QuestItem::Claim() {
  if (quest == nullptr) return;
  quest->Claim(1);
  UpdateUI();
}

void QuestBadge::Refresh() {
  frames = 0;
  const QuestResource* quests = QuestResource::Instance();
  if (GameObject* flag = badge.Get()) flag->SetActive(quests != nullptr && quests->AnyClaimable());
}

void QuestBadge::Update() {
  if (++frames >= CheckEveryFrames) Refresh();
}

void QuestTracker::OnEnable() {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.AddListener(EventKey::MANAGER_WIN, EventCallback::Of<&QuestTracker::OnWin>(this));
  for (EventKey key : {EventKey::ON_HINT, EventKey::ON_SHUFFLE, EventKey::ON_REVERT})
    bus.AddListener(key, EventCallback::Of<&QuestTracker::OnBooster>(this));
}

void QuestTracker::OnDisable() {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.RemoveListener(EventKey::MANAGER_WIN, EventCallback::Of<&QuestTracker::OnWin>(this));
  for (EventKey key : {EventKey::ON_HINT, EventKey::ON_SHUFFLE, EventKey::ON_REVERT})
    bus.RemoveListener(key, EventCallback::Of<&QuestTracker::OnBooster>(this));
}

void QuestTracker::Start() {
  CountDay();
  ReportBest();
}

void QuestTracker::OnWin() {
  // The level flow has recorded the stars and moved the level on before the win is announced.
  Report(QuestName::New_Adventure_Begins, 1);
  ReportBest();
}

void QuestTracker::ReportBest() {
  Report(QuestName::High_Score, Settings::LevelMax());
  // Summed wide and pinned at the stored counts' bound: a damaged review of huge values must
  // neither wrap nor overflow.
  int64_t stars = 0;
  if (const std::optional<ReviewData> review = Settings::Review())
    for (const ReviewData::Data& entry : review->datas)
      stars = std::min<int64_t>(stars + std::max(0, entry.value), Settings::MaxCount);
  Report(QuestName::The_Collector, static_cast<int32_t>(stars));
}

void QuestTracker::OnBooster() { Report(QuestName::Power_Overwhelming, 1); }

void QuestTracker::CountDay() {
  constexpr int64_t TicksPerDay = 86400 * TimeSpan::TicksPerSecond;
  const auto today = static_cast<int32_t>(Clock::LocalNow().ticks / TicksPerDay);
  if (IPlayerPrefs::GetInt(LAST_PLAY_DAY, -1) == today) return;
  IPlayerPrefs::Transaction day;
  IPlayerPrefs::SetInt(LAST_PLAY_DAY, today);
  Report(QuestName::Other_Login, 1);
}
