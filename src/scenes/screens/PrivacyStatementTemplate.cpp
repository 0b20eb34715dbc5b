// The privacy notice overlay: its own canvas above everything, a veil and a panel with a shield
// badge, the title, the notice text, a link to the policy page and the accept button. The panel
// is hidden until the notice decides to show it.
#include "device/SafeFit.h"
#include "persistence/BuildConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/LevelTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/LinkUnderline.h"
#include "screens/PrivacyStatement.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place Panel{{0.5f, 0.5f}, {0, -6}, {470, 700}};
const Place BadgePlace{{0.5f, 1}, {0, 6}, {112, 112}};
const Place BadgeIcon{{0.5f, 0.5f}, {0, 2}, {54, 54}};
const Place TitlePlace{{0.5f, 1}, {0, -104}, {400, 50}};
const Place CardPlace{{0.5f, 1}, {0, -345}, {414, 380}};
const Place ContentPlace{{0.5f, 0.5f}, {0, 0}, {370, 344}};
const Place LinkPlace{{0.5f, 0}, {0, 134}, {300, 40}};
const Place AcceptPlace{{0.5f, 0}, {0, 64}, {250, 82}};
constexpr int TitleMaxSize = 36;
constexpr int ContentMaxSize = 22;
constexpr int LinkMaxSize = 22;
constexpr int AcceptMaxSize = 36;
constexpr float UnderlineWidth = 262;  // until the link's words are measured

const Texts::Id TitleText = Texts::PrivacyTitle;
const Texts::Id LinkText = Texts::PrivacyRead;
const Texts::Id AcceptText = Texts::Accept;

const Color BadgeTint = Color::Hex(0x4C7BEA);
const Color CardTint = Color::Hex(0xF2EEFF);
const Color LinkColor = ScreenKit::Palette::Link;
const Color LinkLine = Color::Hex(0x3D6BE0, 0.7f);

}  // namespace

GameObject* LevelTemplates::BuildPrivacyStatement() {
  GameObject* root = GameObject::CreateUI("PrivacyStatement");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(PrivacyOrder);
  ScreenKit::Scaler(root);
  root->AddComponent<UI::GraphicRaycaster>();
  auto* notice = root->AddComponent<PrivacyStatement>();
  notice->link = BuildConfig::Current().privacyPolicyUrl;

  GameObject* popup = ScreenKit::Fill("Popup", root->transform);
  popup->AddComponent<SafeFit>();
  popup->SetActive(false);
  notice->popup = popup;
  ScreenKit::Veil(popup->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", popup->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;
  UI::Image* badge = ScreenKit::Picture("Badge", p, "UI/Circle", BadgePlace, BadgeTint);
  badge->raycastTarget = false;
  UI::Image* icon = ScreenKit::Picture("Icon", badge->transform, "Icon/Lock", BadgeIcon);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  ScreenKit::Label("Title", p, TitleText, TitlePlace, TitleMaxSize, ScreenKit::Palette::Ink);

  UI::Image* card = ScreenKit::Picture("Card", p, "UI/RoundedRect", CardPlace, CardTint);
  card->raycastTarget = false;
  UI::Text* content = ScreenKit::Label("Content", card->transform, "", ContentPlace, ContentMaxSize,
                                       ScreenKit::Palette::Ink, false, TextAnchor::MiddleCenter);
  content->SetWrap(true);
  notice->contentUI = content;

  UI::Image* link = ScreenKit::Picture("Link", p, nullptr, LinkPlace, {1, 1, 1, 0});
  UI::Text* words = ScreenKit::Label("Label", link->transform, LinkText, {{0.5f, 0.5f}, {0, 2}, LinkPlace.size},
                                     LinkMaxSize, LinkColor, true);
  UI::Image* underline =
      ScreenKit::Picture("Underline", link->transform, nullptr, {{0.5f, 0}, {0, 6}, {UnderlineWidth, 2}}, LinkLine);
  underline->raycastTarget = false;
  auto* fit = link->gameObject->AddComponent<LinkUnderline>();
  fit->label = words;
  fit->rule = underline->rectTransform();
  auto* linkButton = link->gameObject->AddComponent<RippleButton>();
  linkButton->activeScale = 1.05f;
  linkButton->onClick.AddListener(notice, &PrivacyStatement::OpenLink);

  RippleButton* accept = ScreenKit::TextButton("Accept", p, "Button/Green", AcceptText, AcceptPlace, AcceptMaxSize);
  accept->onClick.AddListener(notice, &PrivacyStatement::Accept);
  return root;
}
