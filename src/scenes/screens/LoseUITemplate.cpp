// The lose screen: a red "OUT OF SPACE" ribbon over a panel that pictures the player's full tray
// with two green extra slots, the offer in one line, a large Revive button with the video badge
// and a Replay button under it.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/LoseUI.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place Panel{{0.5f, 0.5f}, {0, 30}, {470, 584}};
const Place Ribbon{{0.5f, 1}, {0, 14}, {380, 88}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 5}, {320, 54}};
const Place Headline{{0.5f, 1}, {0, -84}, {400, 44}};

// The pictured tray: seven filled slots and the two the revive adds.
const Place TrayPlace{{0.5f, 1}, {0, -176}, {436, 86}};
constexpr int FullSlots = 7;
constexpr int ExtraSlots = 2;
constexpr float SlotSize = 44;
constexpr float SlotSpacing = 46;
constexpr float SlotY = 2;
const Place PlusBadge{{0.5f, 1}, {128, -238}, {150, 40}};

const Place Offer{{0.5f, 1}, {0, -312}, {400, 72}};
const Place RevivePlace{{0.5f, 0}, {0, 168}, {320, 104}};
const Place VideoBadge{{0, 0.5f}, {52, 4}, {56, 56}};
const Place ReviveLabel{{0.5f, 0.5f}, {28, 5}, {200, 56}};
const Place ReplayPlace{{0.5f, 0}, {0, 66}, {240, 80}};  // clear of the panel's soft edge

const Texts::Id TitleText = Texts::LoseTitle;
const Texts::Id HeadlineText = Texts::LoseHeadline;
const Texts::Id OfferText = Texts::LoseOffer;
const Texts::Id ReviveText = Texts::Revive;
const Texts::Id ReplayText = Texts::Replay;
const Texts::Id PlusText = Texts::PlusSlots;

const Color VeilTint = Color::Hex(0x0E0B26, 0.78f);
const Color RibbonShadow = Color::Hex(0x1A0F33, 0.6f);
const Color HeadlineColor = Color::Hex(0xB52A22);  // 5 : 1 on the panel
const Color TileTint = Color::white;
const Color ExtraSlot = Color::Hex(0x4CCB5A);
const Color PlusTint = Color::Hex(0x35B24A);
const Color BadgeTint = Color::Hex(0xE8453C);

}  // namespace

GameObject* EndScreenTemplates::BuildLoseUI() {
  GameObject* root = ScreenKit::ScreenRoot("LoseUI");
  auto* screen = root->AddComponent<LoseUI>();
  ScreenKit::Veil(root->transform)->SetColor(VeilTint);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Red", Ribbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleText, RibbonLabel, 40, ScreenKit::Palette::Title,
                         RibbonShadow);
  ScreenKit::Label("Headline", p, HeadlineText, Headline, 32, HeadlineColor);

  UI::Image* tray = ScreenKit::Picture("Tray", p, "UI/Tray", TrayPlace);
  tray->raycastTarget = false;
  const int slots = FullSlots + ExtraSlots;
  const float first = -SlotSpacing * static_cast<float>(slots - 1) / 2;
  for (int i = 0; i < slots; ++i) {
    const Vector2 at{first + SlotSpacing * static_cast<float>(i), SlotY};
    const bool extra = i >= FullSlots;
    UI::Image* slot = ScreenKit::Picture("Slot", tray->transform, extra ? "UI/RoundedRect" : "UI/TraySlot",
                                         {{0.5f, 0.5f}, at, {SlotSize, SlotSize}}, extra ? ExtraSlot : Color::white);
    slot->raycastTarget = false;
    if (extra) {
      UI::Image* plus = ScreenKit::Picture("Plus", slot->transform, "Icon/Plus", {{0.5f, 0.5f}, {0, 0}, {26, 26}});
      plus->raycastTarget = false;
      continue;
    }
    UI::Image* tile =
        ScreenKit::Picture("Tile", slot->transform, "Square/Body", {{0.5f, 0.5f}, {0, 1}, {40, 44}}, TileTint);
    tile->raycastTarget = false;
    tile->preserveAspect = true;
    // The faces come from the player's own tray when the screen starts.
    UI::Image* picture = ScreenKit::Picture("Face", tile->transform, nullptr, {{0.5f, 0.5f}, {0, 2}, {26, 26}});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    screen->tiles.emplace_back(tile);
    screen->faces.emplace_back(picture);
  }
  UI::Image* plusBadge = ScreenKit::Picture("PlusBadge", p, "UI/RoundedRect", PlusBadge, PlusTint);
  plusBadge->raycastTarget = false;
  ScreenKit::Label("Label", plusBadge->transform, PlusText, {{0.5f, 0.5f}, {0, 0}, {130, 28}}, 22,
                   ScreenKit::Palette::ArtInk);

  UI::Text* offer = ScreenKit::Label("Offer", p, OfferText, Offer, 26, ScreenKit::Palette::SoftInk);
  offer->SetWrap(true);

  UI::Image* revive = ScreenKit::Picture("Revive", p, "Button/Green", RevivePlace);
  auto* revivePress = revive->gameObject->AddComponent<RippleButton>();
  revivePress->onClick.AddListener(screen, &LoseUI::Revive);
  UI::Image* badge = ScreenKit::Picture("Video", revive->transform, "UI/Circle", VideoBadge, BadgeTint);
  badge->raycastTarget = false;
  UI::Image* video = ScreenKit::Picture("Icon", badge->transform, "Icon/Video", {{0.5f, 0.5f}, {0, 0}, {32, 32}});
  video->raycastTarget = false;
  video->preserveAspect = true;
  ScreenKit::ShadowLabel("Label", revive->transform, ReviveText, ReviveLabel, 46, ScreenKit::Palette::ArtInk,
                         ScreenKit::Palette::Emboss);

  RippleButton* replay = ScreenKit::TextButton("Replay", p, "Button/Orange", ReplayText, ReplayPlace, 36);
  replay->onClick.AddListener(screen, &LoseUI::RePlay);
  return root;
}
