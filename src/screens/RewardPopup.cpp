// The chest: rewards drawn with replacement from the pool, granted, listed; the meter keeps the
// stars beyond the threshold.
#include "screens/RewardPopup.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "screens/RewardData.h"
#include "screens/RewardItem.h"

using Zelto::Settings;

bool RewardPopup::Opened() const {
  const GameObject* chest = main.Get();
  return chest != nullptr && !chest->activeSelf();
}

void RewardPopup::GetReward() {
  if (Opened()) {
    RequestClose([self = Handle<RewardPopup>(this)] {
      if (RewardPopup* popup = self.Get()) popup->OnCloseButtonClicked();
    });
    return;
  }
  if (GameObject* chest = main.Get()) chest->SetActive(false);
  if (GameObject* opened = finish.Get()) opened->SetActive(true);

  if (rewardDatas.empty()) {
    // Nothing to grant: the meter stays full, so the stars come back once the pool has rewards.
    Debug::LogWarning("RewardPopup: the reward pool is empty; the chest opens with no rewards");
  } else {
    // The rewards and the stars they cost, in one commit: a killed game keeps the claim whole.
    const Settings::Transaction claim;
    const int n = Random::Range(MinRewards, MaxRewards + 1);
    // The same reward drawn twice is one row with both counts: "+2" twice reads as "+4".
    std::vector<std::pair<const RewardData*, int>> rows;
    for (int i = 0; i < n; ++i) {
      const auto pick = static_cast<size_t>(Random::Range(0, static_cast<int>(rewardDatas.size())));
      const RewardData& reward = *rewardDatas[pick];
      reward.GetBonus();
      const auto same = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.first == &reward; });
      if (same != rows.end()) {
        same->second += reward.count;
      } else {
        rows.emplace_back(&reward, reward.count);
      }
    }
    for (const auto& [reward, total] : rows) AddRow(*reward, total);
    ArrangeRows();
    Settings::SpendWinReward(Settings::RewardMax());
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayBoomExplosion();
}

void RewardPopup::AddRow(const RewardData& reward, int total) {
  const GameObject* original = rewardTemplate.Get();
  if (original == nullptr) return;
  GameObject* row = Object::Instantiate(original, parent.Get() != nullptr ? parent.Get() : transform);
  if (RewardItem* item = row->GetComponent<RewardItem>()) {
    item->Set(reward.Icon());
    item->SetBadge(reward.Badge());
    item->SetLabel("+" + std::to_string(total));
  }
  row->SetActive(true);
  items.emplace_back(row);
}

void RewardPopup::ArrangeRows() {
  // One row of rewards, centred under the chest.
  const float first = -rowSpacing * static_cast<float>(items.size() - 1) / 2;
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject* row = items[i].Get();
    RectTransform* rt = row != nullptr ? row->transform->AsRect() : nullptr;
    if (rt != nullptr) rt->SetAnchoredPosition({first + rowSpacing * static_cast<float>(i), 0});
  }
}
