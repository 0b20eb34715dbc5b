// Every screen template under its resource path.
#include "scenes/screens/ScreenTemplates.h"

#include "platform/engine/Resources.h"

void ScreenTemplates::RegisterAll() {
  Resources::RegisterTemplate("GamePlayUI/GamePlayUI", &BuildGamePlayUI);
  Resources::RegisterTemplate("StackUI/StackUI", &BuildStackUI);
  Resources::RegisterTemplate("WaitUI/WaitUI", &BuildWaitUI);
  Resources::RegisterTemplate("DemoUI/DemoUI", &BuildDemoUI);
  Resources::RegisterTemplate("YesNoPopup/YesNoPopup", &BuildYesNoPopup);
  Resources::RegisterTemplate("NotificationPopup/NotificationPopup", &BuildNotificationPopup);
  Resources::RegisterTemplate("SettingUI/SettingUI", &BuildSettingUI);
  Resources::RegisterTemplate("HomeUI/HomeUI", &BuildHomeUI);
}
