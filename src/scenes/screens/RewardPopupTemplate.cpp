// The reward chest: closed, a big chest on a golden glow with an OPEN button; opened, the chest
// bursting with light and sparkles over the row of rewards granted, and a COLLECT button. The
// pool of rewards is the authored list RewardPool.json.
#include "core/AssetPath.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/RewardData.h"
#include "screens/RewardItem.h"
#include "screens/RewardPopup.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const char* PoolAsset = "RewardPool.json";

const Place Panel{{0.5f, 0.5f}, {0, 0}, {470, 600}};
const Place Ribbon{{0.5f, 1}, {0, 14}, {380, 88}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 5}, {320, 54}};

// The stage: a dark card in the panel's upper half where the chest sits in its light.
const Place StagePlace{{0.5f, 1}, {0, -190}, {410, 270}};
constexpr float StageEdge = 9;  // the card art's transparent margin, canvas units
const Place StageGlow{{0.5f, 0.5f}, {0, 0}, {460, 400}};
const Place StageRays{{0.5f, 0.5f}, {0, 4}, {300, 300}};
const Place ClosedChest{{0.5f, 0.5f}, {0, -6}, {230, 207}};
const Place OpenChest{{0.5f, 0.5f}, {0, -18}, {190, 171}};
struct Sparkle {
  Vector2 position;
  float size = 0;
};
const Sparkle SparkleSpots[] = {
    {{-140, 80}, 40}, {{138, 62}, 34}, {{-112, -70}, 26}, {{124, -54}, 30}, {{10, 104}, 24}};

// Closed.
const Place ClosedText{{0.5f, 0}, {0, 212}, {400, 40}};
const Place OpenPlace{{0.5f, 0}, {0, 70}, {260, 96}};

// Opened.
const Place Rewards{{0.5f, 0}, {0, 198}, {400, 130}};  // the row of rewards
const Place CollectPlace{{0.5f, 0}, {0, 70}, {260, 96}};

// One reward: a round badge with the reward's icon and its amount under it.
const Place RowPlace{{0.5f, 0.5f}, {0, 0}, {112, 130}};
const Place RowBadge{{0.5f, 1}, {0, -47}, {88, 94}};
const Place RowIcon{{0.5f, 0.5f}, {0, 4}, {48, 48}};
const Place RowAmount{{0.5f, 0}, {0, 17}, {110, 34}};

const Texts::Id TitleClosed = Texts::ChestTitle;
const Texts::Id TitleOpen = Texts::ChestOpenTitle;
const Texts::Id ClosedMessage = Texts::ChestMessage;

const Color VeilTint = Color::Hex(0x0E0B26, 0.8f);
const Color RibbonShadow = ScreenKit::Palette::Emboss;
const Color RibbonOpenShadow = Color::Hex(0x1F6E2A, 0.6f);
const Color GlowTint = Color::Hex(0xFFD75E, 0.9f);
const Color RaysTint = Color::Hex(0xFFFFFF, 0.9f);
const Color SparkleTint = Color::Hex(0xFFF6C0);
const Color StageTint = Color::Hex(0x3B2C86);
const Color AmountColor = Color::Hex(0x35B24A);

GameObject* BuildRow(Transform* parent) {
  GameObject* row = ScreenKit::Node("Reward", parent, RowPlace);
  row->SetActive(false);
  auto* item = row->AddComponent<RewardItem>();
  UI::Image* badge = ScreenKit::Picture("Badge", row->transform, "Button/RoundOrange", RowBadge);
  badge->raycastTarget = false;
  badge->preserveAspect = true;
  item->badge = badge;
  UI::Image* icon = ScreenKit::Picture("Icon", badge->transform, "Icon/Hint", RowIcon);
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  item->image = icon;
  item->label = ScreenKit::Label("Amount", row->transform, "+1", RowAmount, 30, AmountColor);
  return row;
}

// The chest in its light on the dark stage; open adds the burst of rays and sparkles.
UI::Image* Stage(Transform* parent, bool open) {
  UI::Image* stage = ScreenKit::Picture("Stage", parent, "UI/RoundedRect", StagePlace, StageTint);
  stage->raycastTarget = false;
  // The light stays inside the card's drawn edge, a little in from its rectangle.
  GameObject* light = ScreenKit::Fill("Light", stage->transform, StageEdge);
  light->AddComponent<UI::RectMask2D>();
  UI::Image* glow = ScreenKit::Picture("Glow", light->transform, "FX/Glow", StageGlow, GlowTint);
  glow->raycastTarget = false;
  if (open) {
    UI::Image* rays = ScreenKit::Picture("Rays", stage->transform, "FX/Sparkle", StageRays, RaysTint);
    rays->raycastTarget = false;
  }
  UI::Image* chest =
      ScreenKit::Picture("Chest", stage->transform, open ? "UI/ChestOpen" : "UI/Chest", open ? OpenChest : ClosedChest);
  chest->preserveAspect = true;
  chest->raycastTarget = !open;
  if (open) {
    for (const Sparkle& s : SparkleSpots) {
      UI::Image* spark = ScreenKit::Picture("Sparkle", stage->transform, "FX/Sparkle",
                                            {{0.5f, 0.5f}, s.position, {s.size, s.size}}, SparkleTint);
      spark->raycastTarget = false;
    }
  }
  return chest;
}

}  // namespace

GameObject* EndScreenTemplates::BuildRewardPopup() {
  GameObject* root = ScreenKit::ScreenRoot("RewardPopup");
  auto* popup = root->AddComponent<RewardPopup>();
  popup->rewardDatas = RewardData::LoadPool(AssetPath(PoolAsset));
  ScreenKit::Veil(root->transform)->SetColor(VeilTint);
  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;

  GameObject* closed = ScreenKit::Fill("Main", p);
  popup->main = closed;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", closed->transform, "Button/Orange", Ribbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleClosed, RibbonLabel, 40, ScreenKit::Palette::ArtInk,
                         RibbonShadow);
  UI::Image* chest = Stage(closed->transform, false);
  chest->gameObject->AddComponent<RippleButton>()->onClick.AddListener(popup, &RewardPopup::GetReward);
  ScreenKit::Label("Message", closed->transform, ClosedMessage, ClosedText, 28, ScreenKit::Palette::SoftInk);
  RippleButton* open = ScreenKit::TextButton("Open", closed->transform, "Button/Green", Texts::Open, OpenPlace, 44);
  open->onClick.AddListener(popup, &RewardPopup::GetReward);

  GameObject* opened = ScreenKit::Fill("Finish", p);
  opened->SetActive(false);
  popup->finish = opened;
  UI::Image* ribbonOpen = ScreenKit::Picture("Ribbon", opened->transform, "Button/Green", Ribbon);
  ribbonOpen->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbonOpen->transform, TitleOpen, RibbonLabel, 40, ScreenKit::Palette::ArtInk,
                         RibbonOpenShadow);
  Stage(opened->transform, true);
  GameObject* rewards = ScreenKit::Node("Rewards", opened->transform, Rewards);
  popup->parent = rewards->transform;
  popup->rewardTemplate = BuildRow(rewards->transform);
  RippleButton* collect =
      ScreenKit::TextButton("Collect", opened->transform, "Button/Green", Texts::Collect, CollectPlace, 40);
  collect->onClick.AddListener(popup, &RewardPopup::GetReward);
  return root;
}
