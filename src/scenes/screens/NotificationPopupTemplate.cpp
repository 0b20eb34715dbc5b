// The notice: a panel with a heading on a ribbon, a status line and one OK button.
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/NotificationPopup.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place kPanel{{0.5f, 0.5f}, {0, 0}, {430, 320}};
const Place kRibbon{{0.5f, 1}, {0, 0}, {320, 78}};
const Place kTitle{{0.5f, 0.5f}, {0, 4}, {280, 50}};
const Place kStatus{{0.5f, 0.5f}, {0, 24}, {360, 110}};
const Place kConfirm{{0.5f, 0}, {0, 70}, {220, 84}};
const Texts::Id kConfirmLabel = Texts::Ok;

}  // namespace

GameObject* ScreenTemplates::BuildNotificationPopup() {
  GameObject* root = ScreenKit::ScreenRoot("NotificationPopup");
  auto* popup = root->AddComponent<NotificationPopup>();
  ScreenKit::Veil(root->transform);
  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Blue", kRibbon);
  ribbon->raycastTarget = false;
  popup->title =
      ScreenKit::Label("Title", ribbon->transform, Texts::NoticeTitle, kTitle, 36, ScreenKit::Palette::ArtInk);
  UI::Text* status = ScreenKit::Label("Status", p, "", kStatus, 30, ScreenKit::Palette::Ink, false);
  status->SetWrap(true);
  popup->status = status;
  popup->confirmButton = ScreenKit::TextButton("Confirm", p, "Button/Green", kConfirmLabel, kConfirm, 40);
  return root;
}
