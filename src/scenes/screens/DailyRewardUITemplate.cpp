// The daily reward calendar: an orange "DAILY REWARD" ribbon over a tall panel with a close
// cross, the countdown to the next day, seven rows (day, prize on a disc, amount, CLAIM or a
// tick; the day to claim framed in red) and a line on missed days at the bottom.
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardView.h"
#include "scenes/screens/RewardTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/DailyRewardUI.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place kPanel{{0.5f, 0.5f}, {0, -14}, {480, 836}};  // the pause panel's place: it covers it whole
const Place kRibbon{{0.5f, 1}, {0, 14}, {380, 86}};
const Place kRibbonLabel{{0.5f, 0.5f}, {0, 5}, {320, 52}};
const Place kClose{{1, 1}, {-14, -14}, {62, 62}};
const Place kCountdownCaption{{0.5f, 1}, {0, -78}, {300, 28}};
const Place kCountdown{{0.5f, 1}, {0, -112}, {240, 40}};
const Place kList{{0.5f, 1}, {0, -448}, {440, 600}};  // the rows hang from its top, 148 below the panel's
const Place kFootnote{{0.5f, 0}, {0, 34}, {420, 30}};

// One row, from the list's top; each next row is kRowStep lower.
const Place kRow{{0.5f, 1}, {0, -38}, {440, 76}};
const Vector2 kRowStep{0, -84};
const Place kFrame{{0.5f, 0.5f}, {0, 0}, {452, 88}};
const Place kDay{{0, 0.5f}, {62, 0}, {104, 34}};
const Place kDisc{{0, 0.5f}, {160, 0}, {58, 58}};
const Place kPicture{{0.5f, 0.5f}, {0, 1}, {40, 40}};
const Place kAmount{{0, 0.5f}, {228, 0}, {70, 34}};
const Place kClaim{{1, 0.5f}, {-78, 2}, {136, 60}};
const Place kTick{{1, 0.5f}, {-78, 0}, {52, 52}};
const Place kTickIcon{{0.5f, 0.5f}, {0, 1}, {34, 34}};
const Place kMissed{{1, 0.5f}, {-78, 0}, {130, 34}};

const Texts::Id kTitle = Texts::DailyTitle;
const Texts::Id kCountdownCaptionText = Texts::DailyNext;
const Texts::Id kFootnoteText = Texts::DailyFootnote;
const Texts::Id kClaimText = Texts::Claim;

const Color kRibbonShadow = ScreenKit::Palette::Emboss;
const Color kRowTint = Color::Hex(0xF3EEFF);
const Color kDiscTint = Color::Hex(0x7C6CF0);
const Color kTickTint = Color::Hex(0x3DB043);
const Color kCountdownColor = Color::Hex(0x6C4BD8);
const Color kMissedInk = Color::Hex(0x8A2A22);  // a muted red, 6 : 1 on the row

}  // namespace

GameObject* RewardTemplates::BuildDailyRewardUI() {
  GameObject* root = ScreenKit::ScreenRoot("DailyRewardUI");
  auto* screen = root->AddComponent<DailyRewardUI>();
  ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", kPanel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Orange", kRibbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, kTitle, kRibbonLabel, 40, ScreenKit::Palette::ArtInk,
                         kRibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", kClose, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  ScreenKit::Label("CountdownCaption", p, kCountdownCaptionText, kCountdownCaption, 22, ScreenKit::Palette::SoftInk,
                   false);
  GameObject* list = ScreenKit::Node("Days", p, kList);
  auto* view = list->AddComponent<DailyRewardView>();
  view->text = ScreenKit::Label("Countdown", p, "24:00:00", kCountdown, 34, kCountdownColor);
  view->parent = list->transform;
  view->rowStep = kRowStep;

  // The row template: inactive under the list, cloned once per reward.
  UI::Image* frame = ScreenKit::Picture("Row", list->transform, nullptr, kRow, Color{1, 1, 1, 0});
  frame->raycastTarget = false;
  auto* item = frame->gameObject->AddComponent<DailyRewardItem>();
  UI::Image* border = ScreenKit::Picture("Frame", frame->transform, "UI/RoundedRect", kFrame, Color::white);
  border->raycastTarget = false;
  border->transform->SetSiblingIndex(0);
  item->image = border;
  UI::Image* back =
      ScreenKit::Picture("Back", frame->transform, "UI/RoundedRect", {{0.5f, 0.5f}, {0, 0}, kRow.size}, kRowTint);
  back->raycastTarget = false;
  item->text =
      ScreenKit::Label("Day", frame->transform, Texts::Fill(Texts::DailyDay, 1LL), kDay, 26, ScreenKit::Palette::Ink);
  UI::Image* disc = ScreenKit::Picture("Disc", frame->transform, "UI/Circle", kDisc, kDiscTint);
  disc->raycastTarget = false;
  UI::Image* picture = ScreenKit::Picture("Picture", disc->transform, nullptr, kPicture);
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  item->picture = picture;
  item->amount = ScreenKit::Label("Amount", frame->transform, "x1", kAmount, 28, ScreenKit::Palette::Ink, true,
                                  TextAnchor::MiddleLeft);
  RippleButton* claim = ScreenKit::TextButton("Claim", frame->transform, "Button/Green", kClaimText, kClaim, 30);
  claim->onClick.AddListener(item, &DailyRewardItem::Get);
  item->claimButton = claim->gameObject;
  UI::Image* tick = ScreenKit::Picture("Tick", frame->transform, "UI/Circle", kTick, kTickTint);
  tick->raycastTarget = false;
  UI::Image* tickIcon = ScreenKit::Picture("Icon", tick->transform, "Icon/Check", kTickIcon);
  tickIcon->raycastTarget = false;
  item->tick = tick->gameObject;
  // A missed day says so where its claim would be.
  UI::Text* missed = ScreenKit::Label("Missed", frame->transform, Texts::DailyMissed, kMissed, 22, kMissedInk);
  missed->gameObject->SetActive(false);
  item->missedMark = missed->gameObject;
  frame->gameObject->SetActive(false);
  view->row = frame->gameObject;

  ScreenKit::Label("Footnote", p, kFootnoteText, kFootnote, 20, ScreenKit::Palette::SoftInk, false);
  return root;
}
