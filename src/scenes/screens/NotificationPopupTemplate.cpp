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

const Place Panel{{0.5f, 0.5f}, {0, 0}, {430, 320}};
const Place Ribbon{{0.5f, 1}, {0, 0}, {320, 78}};
const Place TitlePlace{{0.5f, 0.5f}, {0, 4}, {280, 50}};
const Place StatusPlace{{0.5f, 0.5f}, {0, 24}, {360, 110}};
const Place Confirm{{0.5f, 0}, {0, 70}, {220, 84}};
const Texts::Id ConfirmLabel = Texts::Ok;

}  // namespace

GameObject* ScreenTemplates::BuildNotificationPopup() {
  GameObject* root = ScreenKit::ScreenRoot("NotificationPopup");
  auto* popup = root->AddComponent<NotificationPopup>();
  ScreenKit::Veil(root->transform);
  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Blue", Ribbon);
  ribbon->raycastTarget = false;
  popup->title =
      ScreenKit::Label("Title", ribbon->transform, Texts::NoticeTitle, TitlePlace, 36, ScreenKit::Palette::ArtInk);
  UI::Text* status = ScreenKit::Label("Status", p, "", StatusPlace, 30, ScreenKit::Palette::Ink, false);
  status->SetWrap(true);
  popup->status = status;
  popup->confirmButton = ScreenKit::TextButton("Confirm", p, "Button/Green", ConfirmLabel, Confirm, 40);
  return root;
}
