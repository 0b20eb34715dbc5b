// Quests: a counter of progress and a ladder of steps, each asking for a progress target and
// paying its rewards. Progress and the current step persist under "Achievement_{name}".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/StoredObjects.h"
#include "platform/engine/SingletonMono.h"

struct Sprite;

enum class RewardType : int32_t { Default = -1, Currency = 0, Card = 1, Box = 2 };

enum class QuestName : int32_t {
  New_Adventure_Begins = 0,
  Never_Play_Alone,
  Strength_In_Numbers,
  Power_Overwhelming,
  Greed_Is_Good,
  The_Collector,
  Mighty_Fighters,
  Barbarian,
  D_Rank,
  C_Rank,
  B_Rank,
  A_Rank,
  S_Rank,
  Boss_Rush,
  Epic_Crusaders,
  New_Skill_Learnt,
  Fish_Hoarder,
  Treasure_Hunter,
  High_Score,
  Elite_Force,
  Rush_Hour,
  Total_Domination = 21,
  HERO_UpgradeLevel_1 = 99,
  HERO_UgradeSkill_1,
  HERO_UgradeSkill_2,
  HERO_Skin,
  HERO_UpgradeLevel_2,
  ALLIES_Mana,
  ALLIES_UpgradeLevel,
  ALLIES_Rank,
  ALLIES_ADD,
  COMBAT_Participation,
  COMBAT_Complete,
  COMBAT_SingleBattle,
  COMBAT_Synchronized,
  COMBAT_KillBoss,
  Other_Login,
  Other_Gem,
  Other_Safe,
  COMBAT_TEMP = 116,
};

// The name as written in the enumeration; a value without a name gives its decimal number.
std::string QuestNameText(QuestName name);
// The value of a name as written, or none.
std::optional<QuestName> QuestNameFrom(std::string_view text);

// One reward of a step.
class RewardInfo {
 public:
  RewardType rewardType = RewardType::Default;  // what kind of thing the reward is
  int32_t Index = 0;                            // which of its kind; the stocks have one each, 0
  std::string Key;                              // the stored key the reward credits, e.g. "COIN"
  int32_t count = 1;                            // how many the reward pays

  virtual ~RewardInfo() = default;
  // Pays count × multi (saturating at the largest stock).
  virtual void GetReward(int32_t multi) const = 0;
  // The picture's art name for a row.
  virtual const char* Icon() const = 0;
};

class CoinRewardInfo final : public RewardInfo {
 public:
  CoinRewardInfo();
  void GetReward(int32_t multi) const override;
  const char* Icon() const override { return "UI/Coin"; }
};

class HintRewardInfo final : public RewardInfo {
 public:
  HintRewardInfo();
  void GetReward(int32_t multi) const override;
  const char* Icon() const override { return "Icon/Hint"; }
};

class RevertRewardInfo final : public RewardInfo {
 public:
  RevertRewardInfo();
  void GetReward(int32_t multi) const override;
  const char* Icon() const override { return "Icon/Revert"; }
};

// One step of a quest.
struct QuestInfo {
  std::string Description;                                // the table id of what the step asks, counted by Needed
  int32_t Needed = 0;                                     // the progress target of the step
  std::vector<std::shared_ptr<::RewardInfo>> RewardInfo;  // the step's rewards

  // Pays every reward of the step, in order.
  void GetReward(int32_t multi) const;
};

class QuestData {
 public:
  std::string Icon;                                  // the quest's picture, an art name
  QuestName Name = QuestName::New_Adventure_Begins;  // forms the storage key
  bool IsAdd = true;                                 // true: reports add up; false: the best report counts
  std::vector<QuestInfo> Info;                       // the steps, in order
  std::function<void()> OnProgressChanged;           // called after every accepted report; may be empty

  virtual ~QuestData() = default;
  virtual void UpdateProgress() {}

  // "Achievement_" followed by the name.
  std::string Key() const;
  // The stored record; a missing one is stored fresh (Progress 0, Level 1) and answered. A
  // record that does not parse is left as it is (one warning per quest) and reads as a fresh
  // one that nothing writes.
  QuestProgress GetQuestProgress() const;
  int32_t Progress() const { return GetQuestProgress().Progress; }
  int32_t Level() const { return GetQuestProgress().Level; }
  // Level is past the last step (or there are no steps).
  bool Done() const;
  // The current step's target is reached; false on a finished quest (one warning).
  bool CanClaim() const;
  // The current step, or null on a finished quest.
  const QuestInfo* Step() const;

  // A report: added, or kept when better (cumulative progress saturates). Nothing on a finished
  // quest or an unreadable record.
  void AddProgress(int32_t number);
  void UpLevel();
  void ResetProgress();
  // Pays the rewards of the current step; nothing on a finished quest (one warning).
  bool GetReward(int32_t multi);
  // The claim as one operation: when the step can be claimed, pays it and moves to the next
  // step, together; a second press finds the next step's target unmet. True when it paid.
  bool Claim(int32_t multi = 1);

 private:
  // The stored record; none when it is missing or unreadable (readable tells which).
  std::optional<QuestProgress> Stored(bool& readable) const;
  bool Writable() const;
  void Store(const QuestProgress& progress);

  mutable bool warnedUnreadable = false;  // the unreadable record has been reported once
};

// The authored quests.
// An asset singleton: Instance() is the quests of the running engine; null (one error line per
// engine) when the asset is missing.
class QuestResource final : public SingletonAsset<QuestResource> {
 public:
  static constexpr const char* AssetName = "QuestResource";
  static constexpr std::string_view MissingLine =
      "QuestResource: the asset \"QuestResource\" is missing; there are no quests";

  std::vector<std::shared_ptr<QuestData>> quests;  // in the order the quest screen lists them

  // The quest of that name, or null.
  QuestData* Find(QuestName name) const;
  // Some quest has a step that can be claimed.
  bool AnyClaimable() const;

  // {"quests": [{"Name": "New_Adventure_Begins", "IsAdd": true, "Icon": "UI/Star", "Info":
  // [{"Description": "...", "Needed": 3, "RewardInfo": [{"kind": "Coin", "count": 2}]}]}]}.
  // Quests that cannot be read are skipped with one warning each; another shape is an error.
  static std::shared_ptr<QuestResource> Parse(std::string_view json);
  static std::shared_ptr<QuestResource> Load(const std::string& path);
  // Registers "QuestResource" with the resources, read from the asset folder's Quests.json.
  static void RegisterAsset();
};
