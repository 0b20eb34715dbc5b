// The quest screen: a purple "QUESTS" ribbon over a tall panel with a close cross and one row per
// quest: its picture on a disc, the current step's task and reward, a progress bar with the count,
// and the step number, or CLAIM once the target is reached, or a tick once every step is done.
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/QuestView.h"
#include "scenes/screens/RewardTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/QuestUI.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place kPanel{{0.5f, 0.5f}, {0, -14}, {480, 836}};  // the pause panel's place: it covers it whole
const Place kRibbon{{0.5f, 1}, {0, 14}, {320, 86}};
const Place kRibbonLabel{{0.5f, 0.5f}, {0, 5}, {260, 52}};
const Place kClose{{1, 1}, {-14, -14}, {62, 62}};
const Place kList{{0.5f, 1}, {0, -420}, {440, 680}};  // the rows hang from its top, 80 below the panel's

// One row, from the list's top; each next row is kRowStep lower.
const Place kRow{{0.5f, 1}, {0, -60}, {440, 116}};
const Vector2 kRowStep{0, -128};
const Place kDisc{{0, 0.5f}, {48, 0}, {72, 72}};
const Place kIcon{{0.5f, 0.5f}, {0, 1}, {44, 44}};
const Place kTitle{{0, 0.5f}, {199, 26}, {186, 32}};  // ends 16 short of the reward's icon
const Place kBarBack{{0, 0.5f}, {196, -20}, {180, 36}};
constexpr float kBarInset = 4;
const Place kBarText{{0.5f, 0.5f}, {0, 0}, {76, 28}};  // the count's pill, mid-bar
const Place kReward{{1, 0.5f}, {-78, 28}, {120, 40}};
const Place kRewardIcon{{0, 0.5f}, {26, 0}, {36, 36}};
const Place kRewardText{{0, 0.5f}, {76, 0}, {60, 30}};
const Place kStep{{1, 0.5f}, {-66, -20}, {110, 26}};
const Place kClaim{{1, 0.5f}, {-74, -18}, {124, 54}};
const Place kDone{{1, 0.5f}, {-66, -18}, {48, 48}};
const Place kDoneIcon{{0.5f, 0.5f}, {0, 1}, {32, 32}};

const Texts::Id kTitleText = Texts::QuestsTitle;
const Texts::Id kClaimText = Texts::Claim;

const Color kRibbonShadow = Color::Hex(0x1A0F33, 0.6f);
const Color kRowTint = Color::Hex(0xF3EEFF);
const Color kDiscTint = Color::Hex(0xFF9512);
const Color kRewardDisc = Color::Hex(0x7C6CF0);
const Color kDoneTint = Color::Hex(0x3DB043);

}  // namespace

GameObject* RewardTemplates::BuildQuestUI() {
  GameObject* root = ScreenKit::ScreenRoot("QuestUI");
  auto* screen = root->AddComponent<QuestUI>();
  ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Purple", kRibbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, kTitleText, kRibbonLabel, 40, ScreenKit::Palette::Title,
                         kRibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", kClose, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  GameObject* list = ScreenKit::Node("Quests", p, kList);
  auto* view = list->AddComponent<QuestView>();
  view->parent = list->transform;
  view->rowStep = kRowStep;

  // The row template: inactive under the list, cloned once per quest.
  UI::Image* row = ScreenKit::Picture("Row", list->transform, "UI/RoundedRect", kRow, kRowTint);
  row->raycastTarget = false;
  auto* item = row->gameObject->AddComponent<QuestItem>();
  UI::Image* disc = ScreenKit::Picture("Disc", row->transform, "UI/Circle", kDisc, kDiscTint);
  disc->raycastTarget = false;
  UI::Image* icon = ScreenKit::Picture("Icon", disc->transform, nullptr, kIcon);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  item->icon = icon;
  item->title =
      ScreenKit::Label("Task", row->transform, "", kTitle, 24, ScreenKit::Palette::Ink, true, TextAnchor::MiddleLeft);
  UI::Image* back = ScreenKit::Picture("Bar", row->transform, "UI/BarBack", kBarBack);
  back->raycastTarget = false;
  auto* fill = ScreenKit::Fill("Fill", back->transform, kBarInset)->AddComponent<UI::Image>();
  fill->SetSprite(ScreenKit::Art("UI/BarFill"));
  fill->SetType(UI::Image::Type::Sliced);
  fill->raycastTarget = false;
  item->bar = fill;
  item->progress = ScreenKit::CountLabel("Count", back->transform, "0/1", kBarText, 20);

  GameObject* reward = ScreenKit::Node("Reward", row->transform, kReward);
  UI::Image* rewardDisc = ScreenKit::Picture("Disc", reward->transform, "UI/Circle", kRewardIcon, kRewardDisc);
  rewardDisc->raycastTarget = false;
  UI::Image* rewardIcon = ScreenKit::Picture("Icon", rewardDisc->transform, nullptr, {{0.5f, 0.5f}, {0, 1}, {26, 26}});
  rewardIcon->preserveAspect = true;
  rewardIcon->raycastTarget = false;
  item->rewardIcon = rewardIcon;
  item->reward = reward;
  item->rewardText = ScreenKit::Label("Amount", reward->transform, "", kRewardText, 24, ScreenKit::Palette::Ink, true,
                                      TextAnchor::MiddleLeft);
  item->step = ScreenKit::Label("Step", row->transform, "", kStep, 18, ScreenKit::Palette::SoftInk);
  RippleButton* claim = ScreenKit::TextButton("Claim", row->transform, "Button/Green", kClaimText, kClaim, 28);
  claim->onClick.AddListener(item, &QuestItem::Claim);
  item->claimButton = claim->gameObject;
  UI::Image* done = ScreenKit::Picture("Done", row->transform, "UI/Circle", kDone, kDoneTint);
  done->raycastTarget = false;
  UI::Image* doneIcon = ScreenKit::Picture("Icon", done->transform, "Icon/Check", kDoneIcon);
  doneIcon->raycastTarget = false;
  item->doneMark = done->gameObject;
  row->gameObject->SetActive(false);
  view->row = row->gameObject;
  return root;
}
