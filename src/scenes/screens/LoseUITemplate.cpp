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

const Place kPanel{{0.5f, 0.5f}, {0, 30}, {470, 584}};
const Place kRibbon{{0.5f, 1}, {0, 14}, {380, 88}};
const Place kRibbonLabel{{0.5f, 0.5f}, {0, 5}, {320, 54}};
const Place kHeadline{{0.5f, 1}, {0, -84}, {400, 44}};

// The pictured tray: seven filled slots and the two the revive adds.
const Place kTray{{0.5f, 1}, {0, -176}, {436, 86}};
constexpr int kFullSlots = 7;
constexpr int kExtraSlots = 2;
constexpr float kSlotSize = 44;
constexpr float kSlotSpacing = 46;
constexpr float kSlotY = 2;
const Place kPlusBadge{{0.5f, 1}, {128, -238}, {150, 40}};

const Place kOffer{{0.5f, 1}, {0, -312}, {400, 72}};
const Place kRevive{{0.5f, 0}, {0, 168}, {320, 104}};
const Place kVideoBadge{{0, 0.5f}, {52, 4}, {56, 56}};
const Place kReviveLabel{{0.5f, 0.5f}, {28, 5}, {200, 56}};
const Place kReplay{{0.5f, 0}, {0, 66}, {240, 80}};  // clear of the panel's soft edge

const Texts::Id kTitle = Texts::LoseTitle;
const Texts::Id kHeadlineText = Texts::LoseHeadline;
const Texts::Id kOfferText = Texts::LoseOffer;
const Texts::Id kReviveText = Texts::Revive;
const Texts::Id kReplayText = Texts::Replay;
const Texts::Id kPlusText = Texts::PlusSlots;

const Color kVeil = Color::Hex(0x0E0B26, 0.78f);
const Color kRibbonShadow = Color::Hex(0x1A0F33, 0.6f);
const Color kHeadlineColor = Color::Hex(0xB52A22);  // 5 : 1 on the panel
const Color kTileTint = Color::white;
const Color kExtraSlot = Color::Hex(0x4CCB5A);
const Color kPlusTint = Color::Hex(0x35B24A);
const Color kBadgeTint = Color::Hex(0xE8453C);

}  // namespace

GameObject* EndScreenTemplates::BuildLoseUI() {
  GameObject* root = ScreenKit::ScreenRoot("LoseUI");
  auto* screen = root->AddComponent<LoseUI>();
  ScreenKit::Veil(root->transform)->SetColor(kVeil);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Red", kRibbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, kTitle, kRibbonLabel, 40, ScreenKit::Palette::Title,
                         kRibbonShadow);
  ScreenKit::Label("Headline", p, kHeadlineText, kHeadline, 32, kHeadlineColor);

  UI::Image* tray = ScreenKit::Picture("Tray", p, "UI/Tray", kTray);
  tray->raycastTarget = false;
  const int slots = kFullSlots + kExtraSlots;
  const float first = -kSlotSpacing * static_cast<float>(slots - 1) / 2;
  for (int i = 0; i < slots; ++i) {
    const Vector2 at{first + kSlotSpacing * static_cast<float>(i), kSlotY};
    const bool extra = i >= kFullSlots;
    UI::Image* slot = ScreenKit::Picture("Slot", tray->transform, extra ? "UI/RoundedRect" : "UI/TraySlot",
                                         {{0.5f, 0.5f}, at, {kSlotSize, kSlotSize}}, extra ? kExtraSlot : Color::white);
    slot->raycastTarget = false;
    if (extra) {
      UI::Image* plus = ScreenKit::Picture("Plus", slot->transform, "Icon/Plus", {{0.5f, 0.5f}, {0, 0}, {26, 26}});
      plus->raycastTarget = false;
      continue;
    }
    UI::Image* tile =
        ScreenKit::Picture("Tile", slot->transform, "Square/Body", {{0.5f, 0.5f}, {0, 1}, {40, 44}}, kTileTint);
    tile->raycastTarget = false;
    tile->preserveAspect = true;
    // The faces come from the player's own tray when the screen starts.
    UI::Image* picture = ScreenKit::Picture("Face", tile->transform, nullptr, {{0.5f, 0.5f}, {0, 2}, {26, 26}});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    screen->tiles.emplace_back(tile);
    screen->faces.emplace_back(picture);
  }
  UI::Image* plusBadge = ScreenKit::Picture("PlusBadge", p, "UI/RoundedRect", kPlusBadge, kPlusTint);
  plusBadge->raycastTarget = false;
  ScreenKit::Label("Label", plusBadge->transform, kPlusText, {{0.5f, 0.5f}, {0, 0}, {130, 28}}, 22,
                   ScreenKit::Palette::ArtInk);

  UI::Text* offer = ScreenKit::Label("Offer", p, kOfferText, kOffer, 26, ScreenKit::Palette::SoftInk);
  offer->SetWrap(true);

  UI::Image* revive = ScreenKit::Picture("Revive", p, "Button/Green", kRevive);
  auto* revivePress = revive->gameObject->AddComponent<RippleButton>();
  revivePress->onClick.AddListener(screen, &LoseUI::Revive);
  UI::Image* badge = ScreenKit::Picture("Video", revive->transform, "UI/Circle", kVideoBadge, kBadgeTint);
  badge->raycastTarget = false;
  UI::Image* video = ScreenKit::Picture("Icon", badge->transform, "Icon/Video", {{0.5f, 0.5f}, {0, 0}, {32, 32}});
  video->raycastTarget = false;
  video->preserveAspect = true;
  ScreenKit::ShadowLabel("Label", revive->transform, kReviveText, kReviveLabel, 46, ScreenKit::Palette::ArtInk,
                         ScreenKit::Palette::Emboss);

  RippleButton* replay = ScreenKit::TextButton("Replay", p, "Button/Orange", kReplayText, kReplay, 36);
  replay->onClick.AddListener(screen, &LoseUI::RePlay);
  return root;
}
