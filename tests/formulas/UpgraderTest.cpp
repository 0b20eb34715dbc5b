// Upgraders on a real preference store in a temporary directory: the cost curve, what money
// buys, upgrades up to the highest level and the totals refused, the stored level across a new
// store, the skills feeding their formulas, and the authored skill list.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "formulas/Formular.h"
#include "formulas/Names.h"
#include "formulas/UpgraderResource.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

using Texts = std::vector<std::string>;

class UpgraderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Use(dir.Path());
    Formular::ReleaseInstance();
  }
  void TearDown() override {
    UpgraderResource::ReleaseInstance();
    Formular::ReleaseInstance();
    PlayerPrefs::Close();
  }

  // A curve of baseCost 100 under key "UP", at level.
  static BaseUpgrade Curve(int32_t level, int32_t maxLevel = 3000) {
    BaseUpgrade upgrade;
    upgrade.id = "UP";
    upgrade.baseCost = 100.0;
    upgrade.maxLevel = maxLevel;
    IPlayerPrefs::SetInt("UP", level);
    return upgrade;
  }

  TempDir dir;
};

// Counts OnUpgraded and remembers the level each one saw.
struct UpgradedLog {
  explicit UpgradedLog(Upgrader& u) {
    u.OnUpgraded.Add([this](Upgrader& upgraded) { levels.push_back(upgraded.CurrentLevel()); });
  }
  std::vector<int32_t> levels;
};

std::unique_ptr<HealingUpgrader> Healing(int32_t level, double baseValue = 10.0) {
  auto skill = std::make_unique<HealingUpgrader>();
  skill->stringKey = "SKILL_HEALING";
  skill->parameterName = "HealingSkill";
  skill->baseValue = baseValue;
  IPlayerPrefs::SetInt("SKILL_HEALING", level);
  return skill;
}

}  // namespace

TEST_F(UpgraderTest, TheCostCurveIsGeometric) {
  const BaseUpgrade upgrade = Curve(0);
  EXPECT_DOUBLE_EQ(upgrade.GetCost(), 100.0);
  EXPECT_DOUBLE_EQ(upgrade.GetCost(2), 107.8);
  EXPECT_DOUBLE_EQ(upgrade.GetTotalCost(3), 100.0 + 107.8 + 116.2084);
  EXPECT_DOUBLE_EQ(upgrade.GetTotalCost(0), 0.0);
  BaseUpgrade defaults;
  EXPECT_DOUBLE_EQ(defaults.GetCost(1), 1.0);
  EXPECT_DOUBLE_EQ(defaults.GetCost(3), 1.078 * 1.078);
  EXPECT_EQ(defaults.maxLevel, 3000);
  EXPECT_EQ(defaults.MaxAllowedLevel(), INT32_MAX);
}

TEST_F(UpgraderTest, MoneyBuysTheNextLevelsItPaysForInTotal) {
  struct Case {
    int32_t level, maxLevel;
    double money;
    int32_t levels;
  };
  // level   max    money    levels
  const Case cases[] = {
      {0, 3000, 200, 1},  // 100 fits, 207.8 does not
      {0, 3000, 210, 2},  // 207.8 fits
      {0, 3000, 99, 0},   // not even the first
      {0, 3000, 100, 1},  // a sum equal to the money still buys
      {0, 2, 1e9, 2},     // stops at the highest level
      {2, 2, 1e9, 0},     // nothing left to buy
  };
  for (const Case& c : cases) {
    const BaseUpgrade upgrade = Curve(c.level, c.maxLevel);
    EXPECT_EQ(upgrade.GetMaxLevelsCanUpgrade(c.money), c.levels) << c.level << " with " << c.money;
  }
  BaseUpgrade last = Curve(INT32_MAX - 1, INT32_MAX);
  last.rate = 1.0;
  EXPECT_EQ(last.GetMaxLevelsCanUpgrade(1e9), 1) << "the last level of all, counted without overflow";

  const BaseUpgrade upgrade = Curve(0);
  EXPECT_TRUE(upgrade.CanUpgrade(207.8, 2));
  EXPECT_FALSE(upgrade.CanUpgrade(207.7, 2));
  EXPECT_FALSE(Curve(3000).CanUpgrade(1e9, 1));
}

TEST_F(UpgraderTest, OneLevelUpStoresItAnnouncesItAndAnswersItsPrice) {
  BaseUpgrade upgrade = Curve(0);
  UpgradedLog log(upgrade);
  EXPECT_DOUBLE_EQ(upgrade.Upgrade(), 100.0);
  EXPECT_DOUBLE_EQ(upgrade.Upgrade(), 107.8);
  EXPECT_EQ(upgrade.CurrentLevel(), 2);
  EXPECT_EQ(IPlayerPrefs::GetInt("UP"), 2) << "the plain level under the upgrader's key";
  EXPECT_EQ(log.levels, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(upgrade.NextLevel(), 3);

  BaseUpgrade top = Curve(3000);
  UpgradedLog topLog(top);
  EXPECT_TRUE(top.MaxUpgraded());
  EXPECT_DOUBLE_EQ(top.Upgrade(), 0.0);
  EXPECT_TRUE(topLog.levels.empty()) << "nothing is raised at the highest level";
  EXPECT_EQ(top.NextLevel(), -1);
  EXPECT_DOUBLE_EQ(top.GetCost(), 0.0);
  EXPECT_EQ(top.CurrentLevel(), 3000);
}

TEST_F(UpgraderTest, SeveralLevelsUpStopAtTheHighestLevel) {
  BaseUpgrade upgrade = Curve(2998);
  upgrade.baseCost = 1.0;
  UpgradedLog log(upgrade);
  const double expected = upgrade.GetCost(2999) + upgrade.GetCost(3000);
  EXPECT_DOUBLE_EQ(upgrade.Upgrade(5), expected);
  EXPECT_EQ(upgrade.CurrentLevel(), 3000);
  EXPECT_EQ(log.levels, (std::vector<int32_t>{3000}));

  BaseUpgrade far = Curve(5);
  EXPECT_GT(far.Upgrade(INT32_MAX), 0.0) << "a huge total neither wraps nor overflows";
  EXPECT_EQ(far.CurrentLevel(), 3000);
  BaseUpgrade edge = Curve(INT32_MAX - 1, INT32_MAX);
  edge.Upgrade(10);
  EXPECT_EQ(edge.CurrentLevel(), INT32_MAX);
}

TEST_F(UpgraderTest, ATotalOfNoLevelsOrFewerIsRefused) {
  BaseUpgrade upgrade = Curve(7);
  UpgradedLog log(upgrade);
  ScopedLogCapture lines;
  EXPECT_DOUBLE_EQ(upgrade.Upgrade(0), 0.0);
  EXPECT_DOUBLE_EQ(upgrade.Upgrade(-3), 0.0);
  EXPECT_EQ(upgrade.CurrentLevel(), 7) << "a negative total never lowers the level";
  EXPECT_TRUE(log.levels.empty());
  EXPECT_EQ(lines.Texts(LogLevel::Error),
            (Texts{"Upgrader UP: cannot upgrade by 0 levels", "Upgrader UP: cannot upgrade by -3 levels"}));
}

TEST_F(UpgraderTest, AStoredLevelOutsideTheRangeReadsAsItsNearestEndWithOneWarning) {
  struct Case {
    int32_t stored, read;
  };
  const Case cases[] = {{5000, 3000}, {-4, 0}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    BaseUpgrade upgrade = Curve(c.stored);
    ScopedLogCapture lines;
    EXPECT_EQ(upgrade.CurrentLevel(), c.read);
    EXPECT_EQ(upgrade.CurrentLevel(), c.read);
    upgrade.GetCost();
    EXPECT_EQ(lines.Count(LogLevel::Warning), 1u) << c.stored;
    EXPECT_EQ(IPlayerPrefs::GetInt("UP"), c.stored) << "reading changes nothing stored";
  }
  ScopedLogCapture lines;
  BaseUpgrade upgrade = Curve(-4);
  upgrade.Upgrade();
  EXPECT_EQ(upgrade.CurrentLevel(), 1) << "the next upgrade counts from the clamped level";
}

TEST_F(UpgraderTest, ResetReturnsToLevelZero) {
  BaseUpgrade upgrade = Curve(12);
  UpgradedLog log(upgrade);
  upgrade.Reset();
  EXPECT_EQ(upgrade.CurrentLevel(), 0);
  EXPECT_EQ(log.levels, (std::vector<int32_t>{0}));
}

TEST_F(UpgraderTest, TheStoredLevelSurvivesANewStoreOnTheSameFile) {
  {
    BaseUpgrade upgrade = Curve(0);
    upgrade.Upgrade(7);
  }
  PlayerPrefs::Close();
  PlayerPrefs::Use(dir.Path());
  BaseUpgrade again;
  again.id = "UP";
  EXPECT_EQ(again.CurrentLevel(), 7);
}

TEST_F(UpgraderTest, AHealingSkillFeedsTotalHealingWithItsLevel) {
  auto skill = Healing(2);
  EXPECT_EQ(skill->GetParameter(), nullptr) << "asleep until Wakeup";
  skill->Wakeup();
  EXPECT_EQ(skill->Upgrader.id, "SKILL_HEALING");
  ASSERT_NE(skill->GetParameter(), nullptr);
  EXPECT_EQ(skill->GetParameter()->Name(), "HealingSkill");
  EXPECT_DOUBLE_EQ(skill->GetParameter()->Value(), 30.0);
  EXPECT_DOUBLE_EQ(skill->GetValue(), 0.0) << "not active yet";

  skill->Activate();
  const ParameterPtr healing = Formular::Instance()[Names::TotalHealing];
  EXPECT_DOUBLE_EQ(healing->Value(), 30.0);
  int changes = 0;
  healing->SubscribeChanged([&](IParameter&) { ++changes; });
  skill->Upgrader.Upgrade();
  EXPECT_DOUBLE_EQ(skill->GetParameter()->Value(), 40.0);
  EXPECT_DOUBLE_EQ(healing->Value(), 40.0) << "risen by 10";
  EXPECT_DOUBLE_EQ(skill->GetValue(), 40.0);
  EXPECT_EQ(changes, 1);

  skill->Upgrader.Reset();
  EXPECT_DOUBLE_EQ(skill->GetParameter()->Value(), 10.0) << "back to baseValue";
  skill->Deactivate();
  EXPECT_DOUBLE_EQ(healing->Value(), 0.0);
}

TEST_F(UpgraderTest, EachSkillFeedsItsOwnFormula) {
  std::vector<std::pair<std::unique_ptr<PlayerUpgrader>, std::string_view>> skills;
  skills.emplace_back(std::make_unique<HealingUpgrader>(), Names::TotalHealing);
  skills.emplace_back(std::make_unique<ShieldUpgrader>(), Names::ShieldTime);
  skills.emplace_back(std::make_unique<ArrowAttackUpgrader>(), Names::ArrowAttackDamage);
  skills.emplace_back(std::make_unique<FreezeTimeUpgrader>(), Names::FreezeTime);
  double value = 1.0;
  for (auto& [skill, formula] : skills) {
    skill->stringKey = "KEY_" + std::string(formula);
    skill->baseValue = value;
    skill->Wakeup();
    skill->Activate();
    EXPECT_DOUBLE_EQ(Formular::Instance()[formula]->Value(), value) << formula;
    EXPECT_DOUBLE_EQ(skill->GetValue(), value) << formula;
    EXPECT_DOUBLE_EQ(skill->Calculate(4), value * 5) << formula;
    value += 1.0;
  }
}

TEST_F(UpgraderTest, ActivatingTwiceOrBeforeWakingUpChangesNothing) {
  auto skill = Healing(0);
  ScopedLogCapture lines;
  skill->Activate();
  skill->Deactivate();
  EXPECT_EQ(lines.Texts(LogLevel::Error), (Texts{"Skill SKILL_HEALING cannot be activated before it wakes up",
                                                 "Skill SKILL_HEALING cannot be deactivated before it wakes up"}));
  EXPECT_TRUE(Formular::Instance().TotalHealing()->Parameters().empty());

  lines.Clear();
  skill->Wakeup();
  const std::shared_ptr<Parameter> parameter = skill->GetParameter();
  skill->Wakeup();
  EXPECT_EQ(skill->GetParameter(), parameter) << "one parameter for the skill's whole life";
  EXPECT_EQ(skill->Upgrader.OnUpgraded.Count(), 1) << "listening once";
  skill->Activate();
  skill->Activate();
  EXPECT_EQ(lines.Texts(LogLevel::Error), (Texts{"Duplicate add"}));
  EXPECT_EQ(Formular::Instance().TotalHealing()->Parameters().size(), 1u);
  EXPECT_DOUBLE_EQ(skill->GetValue(), 10.0) << "counted once";
}

TEST_F(UpgraderTest, ASkillOutlivesTheRegistryItFed) {
  auto skill = Healing(1);
  skill->Wakeup();
  skill->Activate();
  Formular::ReleaseInstance();
  skill->Upgrader.Upgrade();  // the old formula is gone and no longer listens to the parameter
  EXPECT_DOUBLE_EQ(skill->GetValue(), 0.0) << "the new registry starts without the skill";
  skill->Deactivate();  // leaving a formula the skill never fed is harmless
  skill->Activate();
  EXPECT_DOUBLE_EQ(skill->GetValue(), 30.0);
}

TEST_F(UpgraderTest, TheAuthoredSkillListFeedsAllFourFormulas) {
  ScopedLogCapture lines;  // the build's asset folder, where the authored list is copied
  UpgraderResource& resource = UpgraderResource::Instance();
  EXPECT_EQ(&UpgraderResource::Instance(), &resource) << "loaded once and kept";
  ASSERT_EQ(resource.PlayerUpgraders.size(), 4u);
  resource.Wakeup();
  resource.OnActivate();
  EXPECT_TRUE(lines.Lines().empty()) << "four distinct keys, four known formulas";
  const Formular& registry = Formular::Instance();
  for (const auto& formula :
       {registry.TotalHealing(), registry.ShieldTime(), registry.ArrowAttackDamage(), registry.FreezeTime()}) {
    EXPECT_EQ(formula->Parameters().size(), 1u) << formula->Name();
    EXPECT_GT(formula->Value(), 0.0) << formula->Name();
  }
  resource.PlayerUpgraders[0]->Upgrader.Upgrade();
  EXPECT_EQ(IPlayerPrefs::GetInt(resource.PlayerUpgraders[0]->Key()), 1);
  resource.OnDeactivate();
  EXPECT_DOUBLE_EQ(registry.TotalHealing()->Value(), 0.0);
  EXPECT_DOUBLE_EQ(registry.FreezeTime()->Value(), 0.0);
}

TEST_F(UpgraderTest, ASkillListWithFaultsKeepsTheGoodSkills) {
  ScopedLogCapture lines;
  UpgraderResource resource = UpgraderResource::Parse(R"({"PlayerUpgraders": [
      {"type": "HealingUpgrader", "stringKey": "A", "parameterName": "a", "baseValue": 2,
       "Upgrader": {"maxLevel": 10, "baseCost": 5, "rate": 2}},
      {"type": "Teleport", "stringKey": "B"},
      {"type": "ShieldUpgrader", "stringKey": 3},
      7,
      {"type": "ShieldUpgrader", "stringKey": "A", "parameterName": "b"},
      {"type": "FreezeTimeUpgrader", "parameterName": "c"}]})");
  ASSERT_EQ(resource.PlayerUpgraders.size(), 3u);
  const PlayerUpgrader& first = *resource.PlayerUpgraders[0];
  EXPECT_DOUBLE_EQ(first.baseValue, 2.0);
  EXPECT_EQ(first.priceToUse, 200) << "absent members keep their defaults";
  EXPECT_EQ(first.Upgrader.maxLevel, 10);
  EXPECT_DOUBLE_EQ(first.Upgrader.GetCost(3), 20.0);
  EXPECT_EQ(lines.Count(LogLevel::Error), 3u);

  lines.Clear();
  resource.Wakeup();
  EXPECT_EQ(lines.Texts(LogLevel::Error),
            (Texts{"Skill b stores its level under the key A, which an earlier skill uses",
                   "Skill c has no key to store its level under"}));

  lines.Clear();
  EXPECT_TRUE(UpgraderResource::Parse("[1, 2]").PlayerUpgraders.empty());
  EXPECT_TRUE(UpgraderResource::Parse("not json").PlayerUpgraders.empty());
  EXPECT_TRUE(UpgraderResource::Load((dir.Path() / "missing.json").string()).PlayerUpgraders.empty());
  EXPECT_EQ(lines.Count(LogLevel::Error), 3u);
}
