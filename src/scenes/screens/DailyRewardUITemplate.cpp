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

const Place Panel{{0.5f, 0.5f}, {0, -14}, {480, 836}};  // the pause panel's place: it covers it whole
const Place Ribbon{{0.5f, 1}, {0, 14}, {380, 86}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 5}, {320, 52}};
const Place ClosePlace{{1, 1}, {-14, -14}, {62, 62}};
const Place CountdownCaption{{0.5f, 1}, {0, -78}, {300, 28}};
const Place CountdownPlace{{0.5f, 1}, {0, -112}, {240, 40}};
const Place List{{0.5f, 1}, {0, -448}, {440, 600}};  // the rows hang from its top, 148 below the panel's
const Place Footnote{{0.5f, 0}, {0, 34}, {420, 30}};

// One row, from the list's top; each next row is RowStep lower.
const Place RowPlace{{0.5f, 1}, {0, -38}, {440, 76}};
const Vector2 RowStep{0, -84};
const Place FramePlace{{0.5f, 0.5f}, {0, 0}, {452, 88}};
const Place Day{{0, 0.5f}, {62, 0}, {104, 34}};
const Place Disc{{0, 0.5f}, {160, 0}, {58, 58}};
const Place PicturePlace{{0.5f, 0.5f}, {0, 1}, {40, 40}};
const Place AmountPlace{{0, 0.5f}, {228, 0}, {70, 34}};
const Place ClaimPlace{{1, 0.5f}, {-78, 2}, {136, 60}};
const Place TickPlace{{1, 0.5f}, {-78, 0}, {52, 52}};
const Place TickIcon{{0.5f, 0.5f}, {0, 1}, {34, 34}};
const Place MissedPlace{{1, 0.5f}, {-78, 0}, {130, 34}};

const Texts::Id TitleText = Texts::DailyTitle;
const Texts::Id CountdownCaptionText = Texts::DailyNext;
const Texts::Id FootnoteText = Texts::DailyFootnote;
const Texts::Id ClaimText = Texts::Claim;

const Color RibbonShadow = ScreenKit::Palette::Emboss;
const Color RowTint = Color::Hex(0xF3EEFF);
const Color DiscTint = Color::Hex(0x7C6CF0);
const Color TickTint = Color::Hex(0x3DB043);
const Color CountdownColor = Color::Hex(0x6C4BD8);
const Color MissedInk = Color::Hex(0x8A2A22);  // a muted red, 6 : 1 on the row

}  // namespace

GameObject* RewardTemplates::BuildDailyRewardUI() {
  GameObject* root = ScreenKit::ScreenRoot("DailyRewardUI");
  auto* screen = root->AddComponent<DailyRewardUI>();
  ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Orange", Ribbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleText, RibbonLabel, 40, ScreenKit::Palette::ArtInk,
                         RibbonShadow);
  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 28);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  ScreenKit::Label("CountdownCaption", p, CountdownCaptionText, CountdownCaption, 22, ScreenKit::Palette::SoftInk,
                   false);
  GameObject* list = ScreenKit::Node("Days", p, List);
  auto* view = list->AddComponent<DailyRewardView>();
  view->text = ScreenKit::Label("Countdown", p, "24:00:00", CountdownPlace, 34, CountdownColor);
  view->parent = list->transform;
  view->rowStep = RowStep;

  // The row template: inactive under the list, cloned once per reward.
  UI::Image* frame = ScreenKit::Picture("Row", list->transform, nullptr, RowPlace, Color{1, 1, 1, 0});
  frame->raycastTarget = false;
  auto* item = frame->gameObject->AddComponent<DailyRewardItem>();
  UI::Image* border = ScreenKit::Picture("Frame", frame->transform, "UI/RoundedRect", FramePlace, Color::white);
  border->raycastTarget = false;
  border->transform->SetSiblingIndex(0);
  item->image = border;
  UI::Image* back =
      ScreenKit::Picture("Back", frame->transform, "UI/RoundedRect", {{0.5f, 0.5f}, {0, 0}, RowPlace.size}, RowTint);
  back->raycastTarget = false;
  item->text =
      ScreenKit::Label("Day", frame->transform, Texts::Fill(Texts::DailyDay, 1LL), Day, 26, ScreenKit::Palette::Ink);
  UI::Image* disc = ScreenKit::Picture("Disc", frame->transform, "UI/Circle", Disc, DiscTint);
  disc->raycastTarget = false;
  UI::Image* picture = ScreenKit::Picture("Picture", disc->transform, nullptr, PicturePlace);
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  item->picture = picture;
  item->amount = ScreenKit::Label("Amount", frame->transform, "x1", AmountPlace, 28, ScreenKit::Palette::Ink, true,
                                  TextAnchor::MiddleLeft);
  RippleButton* claim = ScreenKit::TextButton("Claim", frame->transform, "Button/Green", ClaimText, ClaimPlace, 30);
  claim->onClick.AddListener(item, &DailyRewardItem::Get);
  item->claimButton = claim->gameObject;
  UI::Image* tick = ScreenKit::Picture("Tick", frame->transform, "UI/Circle", TickPlace, TickTint);
  tick->raycastTarget = false;
  UI::Image* tickIcon = ScreenKit::Picture("Icon", tick->transform, "Icon/Check", TickIcon);
  tickIcon->raycastTarget = false;
  item->tick = tick->gameObject;
  // A missed day says so where its claim would be.
  UI::Text* missed = ScreenKit::Label("Missed", frame->transform, Texts::DailyMissed, MissedPlace, 22, MissedInk);
  missed->gameObject->SetActive(false);
  item->missedMark = missed->gameObject;
  frame->gameObject->SetActive(false);
  view->row = frame->gameObject;

  ScreenKit::Label("Footnote", p, FootnoteText, Footnote, 20, ScreenKit::Palette::SoftInk, false);
  return root;
}
