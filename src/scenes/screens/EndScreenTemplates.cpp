// The end-of-level screens and their scene pieces under their resource paths.
#include "scenes/screens/EndScreenTemplates.h"

#include "platform/engine/Resources.h"

void EndScreenTemplates::RegisterAll() {
  Resources::RegisterTemplate("WinUI/WinUI", &BuildWinUI);
  Resources::RegisterTemplate("LoseUI/LoseUI", &BuildLoseUI);
  Resources::RegisterTemplate("PauseUI/PauseUI", &BuildPauseUI);
  Resources::RegisterTemplate("RewardPopup/RewardPopup", &BuildRewardPopup);
  Resources::RegisterTemplate("Collector/Collector", &BuildCollector);
  Resources::RegisterTemplate("WinEffect/WinEffect", &BuildWinEffect);
}
