// Quest progress in the preference store, the claim, the reward kinds and the authored list.
#include "rewards/QuestData.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "persistence/StoredJson.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

using Zelto::Settings;

namespace {

constexpr std::pair<QuestName, const char*> QuestNames[] = {
    {QuestName::New_Adventure_Begins, "New_Adventure_Begins"},
    {QuestName::Never_Play_Alone, "Never_Play_Alone"},
    {QuestName::Strength_In_Numbers, "Strength_In_Numbers"},
    {QuestName::Power_Overwhelming, "Power_Overwhelming"},
    {QuestName::Greed_Is_Good, "Greed_Is_Good"},
    {QuestName::The_Collector, "The_Collector"},
    {QuestName::Mighty_Fighters, "Mighty_Fighters"},
    {QuestName::Barbarian, "Barbarian"},
    {QuestName::D_Rank, "D_Rank"},
    {QuestName::C_Rank, "C_Rank"},
    {QuestName::B_Rank, "B_Rank"},
    {QuestName::A_Rank, "A_Rank"},
    {QuestName::S_Rank, "S_Rank"},
    {QuestName::Boss_Rush, "Boss_Rush"},
    {QuestName::Epic_Crusaders, "Epic_Crusaders"},
    {QuestName::New_Skill_Learnt, "New_Skill_Learnt"},
    {QuestName::Fish_Hoarder, "Fish_Hoarder"},
    {QuestName::Treasure_Hunter, "Treasure_Hunter"},
    {QuestName::High_Score, "High_Score"},
    {QuestName::Elite_Force, "Elite_Force"},
    {QuestName::Rush_Hour, "Rush_Hour"},
    {QuestName::Total_Domination, "Total_Domination"},
    {QuestName::HERO_UpgradeLevel_1, "HERO_UpgradeLevel_1"},
    {QuestName::HERO_UgradeSkill_1, "HERO_UgradeSkill_1"},
    {QuestName::HERO_UgradeSkill_2, "HERO_UgradeSkill_2"},
    {QuestName::HERO_Skin, "HERO_Skin"},
    {QuestName::HERO_UpgradeLevel_2, "HERO_UpgradeLevel_2"},
    {QuestName::ALLIES_Mana, "ALLIES_Mana"},
    {QuestName::ALLIES_UpgradeLevel, "ALLIES_UpgradeLevel"},
    {QuestName::ALLIES_Rank, "ALLIES_Rank"},
    {QuestName::ALLIES_ADD, "ALLIES_ADD"},
    {QuestName::COMBAT_Participation, "COMBAT_Participation"},
    {QuestName::COMBAT_Complete, "COMBAT_Complete"},
    {QuestName::COMBAT_SingleBattle, "COMBAT_SingleBattle"},
    {QuestName::COMBAT_Synchronized, "COMBAT_Synchronized"},
    {QuestName::COMBAT_KillBoss, "COMBAT_KillBoss"},
    {QuestName::Other_Login, "Other_Login"},
    {QuestName::Other_Gem, "Other_Gem"},
    {QuestName::Other_Safe, "Other_Safe"},
    {QuestName::COMBAT_TEMP, "COMBAT_TEMP"},
};

// a + b for stored 32-bit counters: pinned at the ends instead of wrapping.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string QuestNameText(QuestName name) {
  for (const auto& [value, text] : QuestNames)
    if (value == name) return text;
  return std::to_string(static_cast<int32_t>(name));
}

std::optional<QuestName> QuestNameFrom(std::string_view text) {
  for (const auto& [value, name] : QuestNames)
    if (text == name) return value;
  return std::nullopt;
}

CoinRewardInfo::CoinRewardInfo() {
  rewardType = RewardType::Currency;
  Key = Settings::SHUFFLE;
}
void CoinRewardInfo::GetReward(int32_t multi) const {
  Settings::Credit(Zelto::Stock::Shuffle, Saturated(int64_t{count} * multi), Zelto::StockReason::Quest);
}

HintRewardInfo::HintRewardInfo() {
  rewardType = RewardType::Box;
  Key = Settings::HINT;
}
void HintRewardInfo::GetReward(int32_t multi) const {
  Settings::Credit(Zelto::Stock::Hint, Saturated(int64_t{count} * multi), Zelto::StockReason::Quest);
}

RevertRewardInfo::RevertRewardInfo() {
  rewardType = RewardType::Box;
  Key = Settings::REVERT;
}
void RevertRewardInfo::GetReward(int32_t multi) const {
  Settings::Credit(Zelto::Stock::Revert, Saturated(int64_t{count} * multi), Zelto::StockReason::Quest);
}

void QuestInfo::GetReward(int32_t multi) const {
  for (const auto& reward : RewardInfo)
    if (reward != nullptr) reward->GetReward(multi);
}

std::string QuestData::Key() const { return "Achievement_" + QuestNameText(Name); }

std::optional<QuestProgress> QuestData::Stored(bool& readable) const {
  readable = true;
  const std::string text = IPlayerPrefs::GetString(Key());
  if (text.empty()) return std::nullopt;
  QuestProgress progress;
  if (FromJson(text, progress)) return progress;
  readable = false;
  if (!warnedUnreadable) {
    warnedUnreadable = true;
    Debug::LogWarning(Debug::Format(
        "QuestData: the record stored under '{0}' is not a QuestProgress; it is kept as it is and the quest waits",
        {Key()}));
  }
  return std::nullopt;
}

bool QuestData::Writable() const {
  bool readable = true;
  Stored(readable);
  return readable;
}

void QuestData::Store(const QuestProgress& progress) {
  if (Writable()) IPlayerPrefs::Set(Key(), progress);
}

QuestProgress QuestData::GetQuestProgress() const {
  bool readable = true;
  if (std::optional<QuestProgress> stored = Stored(readable)) return *stored;
  const QuestProgress fresh;
  if (readable) IPlayerPrefs::Set(Key(), fresh);
  return fresh;
}

bool QuestData::Done() const { return Level() > static_cast<int32_t>(Info.size()); }

const QuestInfo* QuestData::Step() const {
  const int32_t level = Level();
  if (level < 1 || level > static_cast<int32_t>(Info.size())) return nullptr;
  return &Info[static_cast<size_t>(level - 1)];
}

bool QuestData::CanClaim() const {
  const QuestInfo* step = Step();
  if (step == nullptr) {
    Debug::LogWarning(Debug::Format("QuestData: '{0}' has no current step to claim", {Key()}));
    return false;
  }
  return Progress() >= step->Needed;
}

void QuestData::AddProgress(int32_t number) {
  if (Done() || !Writable()) return;
  QuestProgress progress = GetQuestProgress();
  if (IsAdd) {
    progress.Progress = Saturated(int64_t{progress.Progress} + number);
    Store(progress);
  } else if (progress.Progress < number) {
    progress.Progress = number;
    Store(progress);
  }
  if (OnProgressChanged) OnProgressChanged();
}

void QuestData::UpLevel() {
  QuestProgress progress = GetQuestProgress();
  progress.Level = Saturated(int64_t{progress.Level} + 1);
  Store(progress);
}

void QuestData::ResetProgress() { Store(QuestProgress{}); }

bool QuestData::GetReward(int32_t multi) {
  const QuestInfo* step = Step();
  if (step == nullptr) {
    Debug::LogWarning(Debug::Format("QuestData: '{0}' has no current step to pay", {Key()}));
    return false;
  }
  step->GetReward(multi);
  return true;
}

bool QuestData::Claim(int32_t multi) {
  IPlayerPrefs::Transaction claim;
  if (!Writable() || Done() || !CanClaim()) return false;
  GetReward(multi);
  UpLevel();
  return true;
}

QuestData* QuestResource::Find(QuestName name) const {
  for (const auto& quest : quests)
    if (quest->Name == name) return quest.get();
  return nullptr;
}

bool QuestResource::AnyClaimable() const {
  for (const auto& quest : quests)
    if (!quest->Done() && quest->CanClaim()) return true;
  return false;
}

namespace {

std::shared_ptr<RewardInfo> MakeReward(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string()) return nullptr;
  if (!entry.contains("count") || !entry["count"].is_number_integer()) return nullptr;
  const int64_t count = entry["count"].get<int64_t>();
  if (count < 1 || count > 1000) return nullptr;
  const std::string kind = entry["kind"].get<std::string>();
  std::shared_ptr<RewardInfo> reward;
  if (kind == "Coin") reward = std::make_shared<CoinRewardInfo>();
  if (kind == "Hint") reward = std::make_shared<HintRewardInfo>();
  if (kind == "Revert") reward = std::make_shared<RevertRewardInfo>();
  if (reward != nullptr) reward->count = static_cast<int32_t>(count);
  return reward;
}

std::shared_ptr<QuestData> MakeQuest(const nlohmann::json& entry) {
  if (!entry.is_object() || !entry.contains("Name") || !entry["Name"].is_string()) return nullptr;
  const std::optional<QuestName> name = QuestNameFrom(entry["Name"].get<std::string>());
  if (!name || !entry.contains("Info") || !entry["Info"].is_array()) return nullptr;
  auto quest = std::make_shared<QuestData>();
  quest->Name = *name;
  quest->IsAdd = !entry.contains("IsAdd") || !entry["IsAdd"].is_boolean() || entry["IsAdd"].get<bool>();
  if (entry.contains("Icon") && entry["Icon"].is_string()) quest->Icon = entry["Icon"].get<std::string>();
  for (const nlohmann::json& step : entry["Info"]) {
    if (!step.is_object() || !step.contains("Needed") || !step["Needed"].is_number_integer()) return nullptr;
    QuestInfo info;
    const int64_t needed = step["Needed"].get<int64_t>();
    if (needed < 1 || needed > std::numeric_limits<int32_t>::max()) return nullptr;
    info.Needed = static_cast<int32_t>(needed);
    if (step.contains("Description") && step["Description"].is_string())
      info.Description = step["Description"].get<std::string>();
    if (step.contains("RewardInfo") && step["RewardInfo"].is_array())
      for (const nlohmann::json& reward : step["RewardInfo"]) {
        std::shared_ptr<RewardInfo> made = MakeReward(reward);
        if (made == nullptr) return nullptr;
        info.RewardInfo.push_back(std::move(made));
      }
    quest->Info.push_back(std::move(info));
  }
  return quest;
}

}  // namespace

std::shared_ptr<QuestResource> QuestResource::Parse(std::string_view json) {
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  const nlohmann::json* list = root.is_object() && root.contains("quests") ? &root["quests"] : nullptr;
  if (list == nullptr || !list->is_array()) {
    Debug::LogError("QuestResource: the quests are not an object with a \"quests\" list; there are no quests");
    return nullptr;
  }
  auto resource = std::make_shared<QuestResource>();
  for (size_t i = 0; i < list->size(); ++i) {
    std::shared_ptr<QuestData> quest = MakeQuest((*list)[i]);
    if (quest == nullptr) {
      Debug::LogWarning(Debug::Format(
          "QuestResource: quest {0} is not a quest (a Name of the list, and steps with a Needed target and rewards "
          "of kind Coin, Hint or Revert); skipped",
          {std::to_string(i)}));
      continue;
    }
    resource->quests.push_back(std::move(quest));
  }
  return resource;
}

std::shared_ptr<QuestResource> QuestResource::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("QuestResource: cannot read " + path + "; there are no quests");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // A damaged file (empty, cut short, overwritten) is not JSON at all: say which file, once.
  if (!nlohmann::json::accept(body)) {
    Debug::LogError("QuestResource: " + path + " is damaged (not JSON); there are no quests");
    return nullptr;
  }
  return Parse(body);
}

void QuestResource::RegisterAsset() {
  Resources::RegisterAsset<QuestResource>(AssetName, [] { return Load(AssetPath("Quests.json")); });
}
