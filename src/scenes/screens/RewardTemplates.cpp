// The reward screens under their resource paths.
#include "scenes/screens/RewardTemplates.h"

#include "platform/engine/Resources.h"

void RewardTemplates::RegisterAll() {
  Resources::RegisterTemplate("DailyRewardUI/DailyRewardUI", &BuildDailyRewardUI);
  Resources::RegisterTemplate("QuestUI/QuestUI", &BuildQuestUI);
}
