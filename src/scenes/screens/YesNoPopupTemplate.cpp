// The message popup: a round badge with the video icon over a panel, the message, and a row of
// Yes and No buttons (SetContent shows the ones it is given). A close cross in the corner.
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"
#include "screens/YesNoPopup.h"

namespace {

using ScreenKit::Place;

const Place Panel{{0.5f, 0.5f}, {0, 0}, {430, 330}};
const Place Emblem{{0.5f, 1}, {0, 0}, {110, 110}};
const Place EmblemIcon{{0.5f, 0.5f}, {0, 2}, {58, 58}};
const Place ClosePlace{{1, 1}, {-16, -16}, {60, 60}};
const Place TitlePlace{{0.5f, 0.5f}, {0, 36}, {360, 110}};
const Place YesPlace{{0.5f, 0}, {0, 74}, {220, 86}};    // alone in the row
const Place NoPlace{{0.5f, 0}, {-112, 74}, {190, 80}};  // left of the row when shown
const Texts::Id YesLabel = Texts::Ok;
const Texts::Id NoLabel = Texts::No;

const Color EmblemTint = Color::Hex(0xFF8A3D);

}  // namespace

GameObject* ScreenTemplates::BuildYesNoPopup() {
  GameObject* root = ScreenKit::ScreenRoot("YesNoPopup");
  auto* popup = root->AddComponent<YesNoPopup>();
  popup->bg = ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  popup->main = panel->transform;
  Transform* p = panel->transform;

  UI::Image* emblem = ScreenKit::Picture("Emblem", p, "UI/Circle", Emblem, EmblemTint);
  emblem->raycastTarget = false;
  UI::Image* icon = ScreenKit::Picture("Icon", emblem->transform, "Icon/Video", EmblemIcon);
  icon->preserveAspect = true;
  icon->raycastTarget = false;

  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(popup), &MonoFrame::OnCloseButtonClicked);

  UI::Text* title = ScreenKit::Label("Title", p, "", TitlePlace, 40, ScreenKit::Palette::Ink);
  title->SetWrap(true);
  popup->title = title;

  RippleButton* yes = ScreenKit::TextButton("Yes", p, "Button/Green", YesLabel, YesPlace, 40);
  yes->onClick.AddListener(popup, &YesNoPopup::Yes);
  popup->buttonYes = yes->gameObject;
  popup->yesText = yes->transform->Find("Label")->gameObject->GetComponent<UI::Text>();

  RippleButton* no = ScreenKit::TextButton("No", p, "Button/Red", NoLabel, NoPlace, 40);
  no->onClick.AddListener(popup, &YesNoPopup::No);
  popup->buttonNo = no->gameObject;
  no->gameObject->SetActive(false);
  return root;
}
