// Revive through the rewarded video: the level in play carries out the revive itself once the
// video has been watched; this screen only asks for it and closes.
#include "screens/LoseUI.h"

#include <string>

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/ui/Image.h"
#include "screens/PlayLink.h"
#include "screens/RateMePopup.h"
#include "screens/RewardedVideo.h"

using Zelto::Settings;

void LoseUI::OnEnable() { ShowTray(); }

void LoseUI::ShowTray() {
  const std::vector<const Sprite*> held = PlayLink::Current().TrayFaces();
  for (size_t k = 0; k < tiles.size(); ++k) {
    const bool filled = k < held.size();
    if (UI::Image* tile = tiles[k].Get()) tile->gameObject->SetActive(filled);
    UI::Image* face = k < faces.size() ? faces[k].Get() : nullptr;
    if (face != nullptr && filled) face->SetSprite(held[k]);
  }
}

void LoseUI::Revive() {
  Analytics::LogEvent("boosters", {{"type", std::string("revive")}});
  if (!Media::RewardedLoaded()) {
    RewardedVideo::ShowAdsNotLoad();
    return;
  }
  RewardedVideo::LogAvailable("click_button_revive", true);
  const Handle<LoseUI> self(this);
  Media::Show(
      Ads::Type::Rewarded,
      [self] {
        PlayLink::Current().Revive();
        if (LoseUI* screen = self.Get()) screen->OnCloseButtonClicked();
        RewardedVideo::LogWatch("revive", "Watched");
      },
      [] { RewardedVideo::LogWatch("revive", "Close"); });
}

void LoseUI::RePlay() {
  OnCloseButtonClicked();
  PlayLink::Current().Reload();
}

void LoseUI::Rate() { RateMePopup::RateOrSaySo(); }

void LoseUI::ShowLevelView() {}
