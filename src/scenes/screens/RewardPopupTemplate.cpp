// The reward chest: closed, a big chest on a golden glow with an OPEN button; opened, the chest
// bursting with light and sparkles over the row of rewards granted, and a COLLECT button. The
// pool of rewards is the authored list RewardPool.json.
#include "platform/AssetPath.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/RewardData.h"
#include "screens/RewardItem.h"
#include "screens/RewardPopup.h"
#include "screens/RippleButton.h"

namespace {

using ScreenKit::Place;

const char* kPoolAsset = "RewardPool.json";

const Place kPanel{{0.5f, 0.5f}, {0, 0}, {470, 600}};
const Place kRibbon{{0.5f, 1}, {0, 14}, {380, 88}};
const Place kRibbonLabel{{0.5f, 0.5f}, {0, 5}, {320, 54}};

// Closed.
const Place kClosedGlow{{0.5f, 0.5f}, {0, 50}, {460, 460}};
const Place kClosedChest{{0.5f, 0.5f}, {0, 50}, {260, 234}};
const Place kClosedText{{0.5f, 1}, {0, -96}, {400, 40}};
const Place kOpen{{0.5f, 0}, {0, 70}, {260, 96}};

// Opened.
const Place kOpenGlow{{0.5f, 0.5f}, {0, 84}, {560, 560}};
const Place kOpenRays{{0.5f, 0.5f}, {0, 84}, {330, 330}};
const Place kOpenChest{{0.5f, 0.5f}, {0, 70}, {200, 180}};
const Place kOpenText{{0.5f, 1}, {0, -96}, {400, 40}};
const Place kRewards{{0.5f, 0.5f}, {0, -110}, {400, 130}};  // the row of rewards
const Place kCollect{{0.5f, 0}, {0, 70}, {260, 96}};
struct Sparkle {
  Vector2 position;
  float size;
};
const Sparkle kSparkles[] = {{{-120, 190}, 46}, {{126, 170}, 38}, {{-86, 12}, 30}, {{104, 30}, 34}, {{6, 214}, 28}};

// One reward: a round badge with the reward's icon and its amount under it.
const Place kRow{{0.5f, 0.5f}, {0, 0}, {112, 130}};
const Place kRowBadge{{0.5f, 1}, {0, -4}, {96, 102}};
const Place kRowIcon{{0.5f, 0.5f}, {0, 6}, {52, 52}};
const Place kRowAmount{{0.5f, 0}, {0, 4}, {110, 34}};

const char* kTitleClosed = "REWARD CHEST";
const char* kTitleOpen = "YOU GOT";
const char* kClosedMessage = "You collected enough stars!";
const char* kOpenMessage = "Added to your boosters";

const Color kRibbonShadow = Color::Hex(0xA65300, 0.6f);
const Color kGlowTint = Color::Hex(0xFFD75E, 0.75f);
const Color kRaysTint = Color::Hex(0xFFFFFF, 0.9f);
const Color kSparkleTint = Color::Hex(0xFFF6C0);
const Color kAmountColor = Color::Hex(0x35B24A);

GameObject* BuildRow(Transform* parent) {
  GameObject* row = ScreenKit::Node("Reward", parent, kRow);
  row->SetActive(false);
  auto* item = row->AddComponent<RewardItem>();
  UI::Image* badge = ScreenKit::Picture("Badge", row->transform, "Button/RoundOrange", kRowBadge);
  badge->raycastTarget = false;
  badge->preserveAspect = true;
  item->badge = badge;
  UI::Image* icon = ScreenKit::Picture("Icon", badge->transform, "Icon/Hint", kRowIcon);
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  item->image = icon;
  item->label = ScreenKit::Label("Amount", row->transform, "+1", kRowAmount, 30, kAmountColor);
  return row;
}

}  // namespace

GameObject* EndScreenTemplates::BuildRewardPopup() {
  GameObject* root = ScreenKit::Fill("RewardPopup", nullptr);
  auto* popup = root->AddComponent<RewardPopup>();
  popup->rewardDatas = RewardData::LoadPool(AssetPath(kPoolAsset));
  ScreenKit::Veil(root->transform);
  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  Transform* p = panel->transform;

  GameObject* closed = ScreenKit::Fill("Main", p);
  popup->main = closed;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", closed->transform, "Button/Orange", kRibbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, kTitleClosed, kRibbonLabel, 40, ScreenKit::Palette::Title,
                         kRibbonShadow);
  ScreenKit::Label("Message", closed->transform, kClosedMessage, kClosedText, 28, ScreenKit::Palette::SoftInk);
  UI::Image* glow = ScreenKit::Picture("Glow", closed->transform, "FX/Glow", kClosedGlow, kGlowTint);
  glow->raycastTarget = false;
  UI::Image* chest = ScreenKit::Picture("Chest", closed->transform, "UI/Chest", kClosedChest);
  chest->preserveAspect = true;
  chest->gameObject->AddComponent<RippleButton>()->onClick.AddListener(popup, &RewardPopup::GetReward);
  RippleButton* open = ScreenKit::TextButton("Open", closed->transform, "Button/Green", "OPEN", kOpen, 44);
  open->onClick.AddListener(popup, &RewardPopup::GetReward);

  GameObject* opened = ScreenKit::Fill("Finish", p);
  opened->SetActive(false);
  popup->finish = opened;
  UI::Image* ribbonOpen = ScreenKit::Picture("Ribbon", opened->transform, "Button/Green", kRibbon);
  ribbonOpen->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbonOpen->transform, kTitleOpen, kRibbonLabel, 40, ScreenKit::Palette::Title,
                         Color::Hex(0x1F6E2A, 0.6f));
  ScreenKit::Label("Message", opened->transform, kOpenMessage, kOpenText, 26, ScreenKit::Palette::SoftInk);
  UI::Image* burst = ScreenKit::Picture("Glow", opened->transform, "FX/Glow", kOpenGlow, kGlowTint);
  burst->raycastTarget = false;
  UI::Image* rays = ScreenKit::Picture("Rays", opened->transform, "FX/Sparkle", kOpenRays, kRaysTint);
  rays->raycastTarget = false;
  UI::Image* openChest = ScreenKit::Picture("Chest", opened->transform, "UI/Chest", kOpenChest);
  openChest->raycastTarget = false;
  openChest->preserveAspect = true;
  for (const Sparkle& s : kSparkles) {
    UI::Image* spark =
        ScreenKit::Picture("Sparkle", opened->transform, "FX/Sparkle", {{0.5f, 0.5f}, s.position, {s.size, s.size}}, kSparkleTint);
    spark->raycastTarget = false;
  }
  GameObject* rewards = ScreenKit::Node("Rewards", opened->transform, kRewards);
  popup->parent = rewards->transform;
  popup->rewardTemplate = BuildRow(rewards->transform);
  RippleButton* collect = ScreenKit::TextButton("Collect", opened->transform, "Button/Green", "COLLECT", kCollect, 40);
  collect->onClick.AddListener(popup, &RewardPopup::GetReward);
  return root;
}
