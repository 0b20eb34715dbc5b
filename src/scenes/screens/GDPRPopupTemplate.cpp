// The consent screen: a veil and a panel with a title ribbon, the consent text, a link to the
// policy page and an OK button; a close cross in the corner. Both close it with the slide.
#include "persistence/BuildConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/LevelTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/GDPRPopup.h"
#include "screens/LinkUnderline.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place Panel{{0.5f, 0.5f}, {0, 0}, {460, 490}};
const Place Ribbon{{0.5f, 1}, {0, -4}, {340, 82}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 4}, {260, 46}};
const Place ClosePlace{{1, 1}, {-16, -16}, {60, 60}};
const Place CardPlace{{0.5f, 1}, {0, -200}, {404, 240}};
const Place TextPlace{{0.5f, 0.5f}, {0, 0}, {364, 220}};
const Place LinkPlace{{0.5f, 0}, {0, 136}, {300, 40}};
const Place OkPlace{{0.5f, 0}, {0, 66}, {230, 84}};
constexpr int TextMaxSize = 24;
constexpr int LinkMaxSize = 22;
constexpr int TitleMaxSize = 38;
constexpr float UnderlineWidth = 160;  // until the link's words are measured
constexpr float TimeMove = 0.4f;       // seconds of the closing slide and fade

const Texts::Id TitleText = Texts::ConsentTitle;
const Texts::Id BodyText = Texts::ConsentText;
const Texts::Id LinkText = Texts::PrivacyPolicy;
const Texts::Id OkText = Texts::Ok;

const Color RibbonShadow = ScreenKit::Palette::Emboss;
const Color CardTint = Color::Hex(0xF2EEFF);
const Color LinkColor = ScreenKit::Palette::Link;
const Color LinkLine = Color::Hex(0x3D6BE0, 0.7f);

}  // namespace

GameObject* LevelTemplates::BuildGDPRPopup() {
  GameObject* root = ScreenKit::ScreenRoot("GDPRPopup");
  auto* popup = root->AddComponent<GDPRPopup>();
  popup->link = BuildConfig::Current().privacyPolicyUrl;
  popup->timeMove = TimeMove;
  popup->bg = ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  popup->main = panel->transform;
  Transform* p = panel->transform;

  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Blue", Ribbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleText, RibbonLabel, TitleMaxSize, ScreenKit::Palette::ArtInk,
                         RibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(popup), &MonoFrame::OnCloseButtonClicked);

  UI::Image* card = ScreenKit::Picture("Card", p, "UI/RoundedRect", CardPlace, CardTint);
  card->raycastTarget = false;
  UI::Text* body =
      ScreenKit::Label("Text", card->transform, BodyText, TextPlace, TextMaxSize, ScreenKit::Palette::Ink, false);
  body->SetWrap(true);

  UI::Image* link = ScreenKit::Picture("Link", p, nullptr, LinkPlace, {1, 1, 1, 0});
  UI::Text* words = ScreenKit::Label("Label", link->transform, LinkText, {{0.5f, 0.5f}, {0, 2}, LinkPlace.size},
                                     LinkMaxSize, LinkColor);
  UI::Image* underline =
      ScreenKit::Picture("Underline", link->transform, nullptr, {{0.5f, 0}, {0, 6}, {UnderlineWidth, 2}}, LinkLine);
  underline->raycastTarget = false;
  auto* fit = link->gameObject->AddComponent<LinkUnderline>();
  fit->label = words;
  fit->rule = underline->rectTransform();
  auto* linkButton = link->gameObject->AddComponent<RippleButton>();
  linkButton->activeScale = 1.05f;
  linkButton->onClick.AddListener(popup, &GDPRPopup::OpenLink);

  RippleButton* ok = ScreenKit::TextButton("Ok", p, "Button/Green", OkText, OkPlace, 40);
  ok->onClick.AddListener(popup, &GDPRPopup::OnClick);
  return root;
}
