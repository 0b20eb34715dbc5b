// The level list's and the consent and rating popups' templates under their resource paths.
#include "scenes/screens/LevelTemplates.h"

#include "platform/engine/Resources.h"

void LevelTemplates::RegisterAll() {
  Resources::RegisterTemplate("LevelView/LevelView", &BuildLevelView);
  Resources::RegisterTemplate("LevelViewCell/LevelViewCell", &BuildLevelViewCell);
  Resources::RegisterTemplate("PrivacyStatement/PrivacyStatement", &BuildPrivacyStatement);
  Resources::RegisterTemplate("RateMePopup/RateMePopup", &BuildRateMePopup);
  Resources::RegisterTemplate("GDPRPopup/GDPRPopup", &BuildGDPRPopup);
}
