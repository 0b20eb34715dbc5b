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

const Place Panel{{0.5f, 0.5f}, {0, -14}, {480, 836}};  // the pause panel's place: it covers it whole
const Place Ribbon{{0.5f, 1}, {0, 14}, {320, 86}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 5}, {260, 52}};
const Place ClosePlace{{1, 1}, {-14, -14}, {62, 62}};
const Place List{{0.5f, 1}, {0, -420}, {440, 680}};  // the rows hang from its top, 80 below the panel's

// One row, from the list's top; each next row is RowStep lower.
const Place RowPlace{{0.5f, 1}, {0, -60}, {440, 116}};
const Vector2 RowStep{0, -128};
const Place Disc{{0, 0.5f}, {48, 0}, {72, 72}};
const Place IconPlace{{0.5f, 0.5f}, {0, 1}, {44, 44}};
const Place TitlePlace{{0, 0.5f}, {199, 26}, {186, 32}};  // ends 16 short of the reward's icon
const Place BarBack{{0, 0.5f}, {196, -20}, {180, 36}};
constexpr float BarInset = 4;
const Place BarText{{0.5f, 0.5f}, {0, 0}, {76, 28}};  // the count's pill, mid-bar
const Place Reward{{1, 0.5f}, {-78, 28}, {120, 40}};
const Place RewardIcon{{0, 0.5f}, {26, 0}, {36, 36}};
const Place RewardText{{0, 0.5f}, {76, 0}, {60, 30}};
const Place StepPlace{{1, 0.5f}, {-66, -20}, {110, 26}};
const Place ClaimPlace{{1, 0.5f}, {-74, -18}, {124, 54}};
const Place DonePlace{{1, 0.5f}, {-66, -18}, {48, 48}};
const Place DoneIcon{{0.5f, 0.5f}, {0, 1}, {32, 32}};

const Texts::Id TitleText = Texts::QuestsTitle;
const Texts::Id ClaimText = Texts::Claim;

const Color RibbonShadow = Color::Hex(0x1A0F33, 0.6f);
const Color RowTint = Color::Hex(0xF3EEFF);
const Color DiscTint = Color::Hex(0xFF9512);
const Color RewardDisc = Color::Hex(0x7C6CF0);
const Color DoneTint = Color::Hex(0x3DB043);

}  // namespace

GameObject* RewardTemplates::BuildQuestUI() {
  GameObject* root = ScreenKit::ScreenRoot("QuestUI");
  auto* screen = root->AddComponent<QuestUI>();
  ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Purple", Ribbon, ScreenKit::Palette::DeepArt);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleText, RibbonLabel, 40, ScreenKit::Palette::Title,
                         RibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  GameObject* list = ScreenKit::Node("Quests", p, List);
  auto* view = list->AddComponent<QuestView>();
  view->parent = list->transform;
  view->rowStep = RowStep;

  // The row template: inactive under the list, cloned once per quest.
  UI::Image* row = ScreenKit::Picture("Row", list->transform, "UI/RoundedRect", RowPlace, RowTint);
  row->raycastTarget = false;
  auto* item = row->gameObject->AddComponent<QuestItem>();
  UI::Image* disc = ScreenKit::Picture("Disc", row->transform, "UI/Circle", Disc, DiscTint);
  disc->raycastTarget = false;
  UI::Image* icon = ScreenKit::Picture("Icon", disc->transform, nullptr, IconPlace);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  item->icon = icon;
  item->title = ScreenKit::Label("Task", row->transform, "", TitlePlace, 24, ScreenKit::Palette::Ink, true,
                                 TextAnchor::MiddleLeft);
  UI::Image* back = ScreenKit::Picture("Bar", row->transform, "UI/BarBack", BarBack);
  back->raycastTarget = false;
  auto* fill = ScreenKit::Fill("Fill", back->transform, BarInset)->AddComponent<UI::Image>();
  fill->SetSprite(ScreenKit::Art("UI/BarFill"));
  fill->SetType(UI::Image::Type::Sliced);
  fill->raycastTarget = false;
  item->bar = fill;
  item->progress = ScreenKit::CountLabel("Count", back->transform, "0/1", BarText, 20);

  GameObject* reward = ScreenKit::Node("Reward", row->transform, Reward);
  UI::Image* rewardDisc = ScreenKit::Picture("Disc", reward->transform, "UI/Circle", RewardIcon, RewardDisc);
  rewardDisc->raycastTarget = false;
  UI::Image* rewardIcon = ScreenKit::Picture("Icon", rewardDisc->transform, nullptr, {{0.5f, 0.5f}, {0, 1}, {26, 26}});
  rewardIcon->preserveAspect = true;
  rewardIcon->raycastTarget = false;
  item->rewardIcon = rewardIcon;
  item->reward = reward;
  item->rewardText = ScreenKit::Label("Amount", reward->transform, "", RewardText, 24, ScreenKit::Palette::Ink, true,
                                      TextAnchor::MiddleLeft);
  item->step = ScreenKit::Label("Step", row->transform, "", StepPlace, 18, ScreenKit::Palette::SoftInk);
  RippleButton* claim = ScreenKit::TextButton("Claim", row->transform, "Button/Green", ClaimText, ClaimPlace, 28);
  claim->onClick.AddListener(item, &QuestItem::Claim);
  item->claimButton = claim->gameObject;
  UI::Image* done = ScreenKit::Picture("Done", row->transform, "UI/Circle", DonePlace, DoneTint);
  done->raycastTarget = false;
  UI::Image* doneIcon = ScreenKit::Picture("Icon", done->transform, "Icon/Check", DoneIcon);
  doneIcon->raycastTarget = false;
  item->doneMark = done->gameObject;
  row->gameObject->SetActive(false);
  view->row = row->gameObject;
  return root;
}
