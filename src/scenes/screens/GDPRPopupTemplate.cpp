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

const Place kPanel{{0.5f, 0.5f}, {0, 0}, {460, 490}};
const Place kRibbon{{0.5f, 1}, {0, -4}, {340, 82}};
const Place kRibbonLabel{{0.5f, 0.5f}, {0, 4}, {260, 46}};
const Place kClose{{1, 1}, {-16, -16}, {60, 60}};
const Place kCard{{0.5f, 1}, {0, -200}, {404, 240}};
const Place kText{{0.5f, 0.5f}, {0, 0}, {364, 220}};
const Place kLink{{0.5f, 0}, {0, 136}, {300, 40}};
const Place kOk{{0.5f, 0}, {0, 66}, {230, 84}};
constexpr int kTextMaxSize = 24;
constexpr int kLinkMaxSize = 22;
constexpr int kTitleMaxSize = 38;
constexpr float kUnderlineWidth = 160;  // until the link's words are measured
constexpr float kTimeMove = 0.4f;       // seconds of the closing slide and fade

const Texts::Id kTitleText = Texts::ConsentTitle;
const Texts::Id kBodyText = Texts::ConsentText;
const Texts::Id kLinkText = Texts::PrivacyPolicy;
const Texts::Id kOkText = Texts::Ok;

const Color kRibbonShadow = ScreenKit::Palette::Emboss;
const Color kCardTint = Color::Hex(0xF2EEFF);
const Color kLinkColor = ScreenKit::Palette::Link;
const Color kLinkLine = Color::Hex(0x3D6BE0, 0.7f);

}  // namespace

GameObject* LevelTemplates::BuildGDPRPopup() {
  GameObject* root = ScreenKit::ScreenRoot("GDPRPopup");
  auto* popup = root->AddComponent<GDPRPopup>();
  popup->link = BuildConfig::Current().privacyPolicyUrl;
  popup->timeMove = kTimeMove;
  popup->bg = ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  popup->main = panel->transform;
  Transform* p = panel->transform;

  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Blue", kRibbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, kTitleText, kRibbonLabel, kTitleMaxSize,
                         ScreenKit::Palette::ArtInk, kRibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", kClose, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(popup), &MonoFrame::OnCloseButtonClicked);

  UI::Image* card = ScreenKit::Picture("Card", p, "UI/RoundedRect", kCard, kCardTint);
  card->raycastTarget = false;
  UI::Text* body =
      ScreenKit::Label("Text", card->transform, kBodyText, kText, kTextMaxSize, ScreenKit::Palette::Ink, false);
  body->SetWrap(true);

  UI::Image* link = ScreenKit::Picture("Link", p, nullptr, kLink, {1, 1, 1, 0});
  UI::Text* words = ScreenKit::Label("Label", link->transform, kLinkText, {{0.5f, 0.5f}, {0, 2}, kLink.size},
                                     kLinkMaxSize, kLinkColor);
  UI::Image* underline =
      ScreenKit::Picture("Underline", link->transform, nullptr, {{0.5f, 0}, {0, 6}, {kUnderlineWidth, 2}}, kLinkLine);
  underline->raycastTarget = false;
  auto* fit = link->gameObject->AddComponent<LinkUnderline>();
  fit->label = words;
  fit->rule = underline->rectTransform();
  auto* linkButton = link->gameObject->AddComponent<RippleButton>();
  linkButton->activeScale = 1.05f;
  linkButton->onClick.AddListener(popup, &GDPRPopup::OpenLink);

  RippleButton* ok = ScreenKit::TextButton("Ok", p, "Button/Green", kOkText, kOk, 40);
  ok->onClick.AddListener(popup, &GDPRPopup::OnClick);
  return root;
}
