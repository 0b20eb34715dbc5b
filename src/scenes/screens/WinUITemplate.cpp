// The win screen: a golden glow behind the "LEVEL COMPLETE" ribbon, a panel with the level
// number, three star slots (the middle one larger and raised) and the chest meter, the coin
// balance in the top corner, Next with Restart and Rate beside it under the panel, and below
// them the prize wheel with its Spin button and the spins left today.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsCenter.h"
#include "ads/Media.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/SpinerController.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/CoinWinUI.h"
#include "screens/Review.h"
#include "screens/RewardedVideo.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"
#include "screens/WinAds.h"
#include "screens/WinUI.h"

namespace {

using ScreenKit::Place;

// Panel and title (canvas units; the reference screen is 540 x 960).
const Place Glow{{0.5f, 0.5f}, {0, 320}, {620, 620}};
const Place Panel{{0.5f, 0.5f}, {0, 110}, {470, 440}};
const Place Ribbon{{0.5f, 1}, {0, 14}, {400, 88}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 5}, {340, 54}};
const Place LevelPlace{{0.5f, 1}, {0, -64}, {300, 36}};
const Place PraisePlace{{0.5f, 1}, {0, -258}, {360, 46}};

// Star row, from the panel's top: the middle star larger and higher.
struct StarSlot {
  Vector2 position;
  float size = 0;
  float tilt = 0;  // degrees
};
const StarSlot Stars[] = {{{-120, -166}, 100, 12}, {{0, -150}, 130, 0}, {{120, -166}, 100, -12}};
const Texts::Id Praises[] = {{}, Texts::PraiseOneStar, Texts::PraiseTwoStars, Texts::PraiseThreeStars};  // by stars

// The chest meter card along the panel's bottom.
const Place MeterCard{{0.5f, 0}, {0, 80}, {420, 120}};
const Place Chest{{0, 0.5f}, {78, 6}, {300, 270}};  // drawn at its rest scale
const Place MeterBack{{0, 0.5f}, {262, -12}, {238, 44}};
constexpr float MeterFillInset = 5;
const Place MeterText{{0.5f, 0.5f}, {0, 0}, {86, 32}};  // the count's pill, mid-bar
const Place MeterCaptionPlace{{0, 0.5f}, {262, 28}, {238, 30}};
const Texts::Id MeterCaptionText = Texts::MeterCaption;

// Coin balance in the top right corner.
const Place CoinPill{{1, 1}, {-104, -52}, {176, 58}};
const Place CoinIcon{{0, 0.5f}, {18, 1}, {58, 58}};
const Place CoinValue{{0.5f, 0.5f}, {18, 1}, {110, 38}};

// Buttons under the panel.
const Place NextPlace{{0.5f, 0.5f}, {0, -172}, {250, 96}};
const Place RestartPlace{{0.5f, 0.5f}, {-186, -174}, {92, 92}};
const Place RatePlace{{0.5f, 0.5f}, {186, -174}, {92, 92}};
const Place CaptionBelow{{0.5f, 0}, {0, -18}, {120, 26}};

// The lower slot: the prize wheel on the left, its Spin button and the spins left on the right.
const Place WheelSlot{{0.5f, 0.5f}, {0, -356}, {540, 236}};
const Place Advert{{0.5f, 0.5f}, {0, -362}, {480, 200}};
const Place WheelPlace{{0.5f, 0.5f}, {-100, -8}, {184, 184}};  // its rim 24 units above the screen's edge
const Place Pointer{{0.5f, 0.5f}, {-100, 94}, {32, 42}};
const Place SpinPlace{{0.5f, 0.5f}, {128, 18}, {216, 86}};
const Place SpinVideo{{0, 0.5f}, {42, 4}, {46, 46}};
const Place SpinLabel{{0.5f, 0.5f}, {24, 5}, {120, 48}};
const Place SpinsLeftPlace{{0.5f, 0.5f}, {128, -56}, {216, 40}};
const Place SpinsLeftCount{{0, 0.5f}, {34, 0}, {40, 32}};
const Place SpinsLeftCaption{{0, 0.5f}, {136, 0}, {148, 28}};
constexpr float SegmentRadius = 58;                          // from the wheel's centre to a segment's prize
constexpr float SegmentIcon = 30;                            // the prize picture
const Place SegmentValue{{0.5f, 0.5f}, {0, -21}, {32, 24}};  // the amount's pill, under the picture
const Place SegmentDone{{0.5f, 0.5f}, {0, 0}, {40, 40}};
constexpr int Segments = 8;  // the wheel art has eight 45-degree wedges
const Texts::Id SpinText = Texts::Spin;
const Texts::Id SpinsLeftText = Texts::SpinsLeft;

constexpr int LevelRate = 15;  // a rating request is considered every fifteenth level
const Texts::Id TitleText = Texts::WinTitle;
const Texts::Id NextLabel = Texts::Next;

const Color VeilTint = Color::Hex(0x0E0B26, 0.86f);  // almost opaque: the win screen is a whole screen
const Color PraiseColor = Color::Hex(0xB35500);      // 5 : 1 on the panel
const Color GlowTint = Color::Hex(0xFFD75E, 0.55f);
const Color RibbonShadow = ScreenKit::Palette::Emboss;
const Color LevelColor = Color::Hex(0x8A6A4A);
const Color CardTint = Color::Hex(0xFFF1D9);
const Color StarSlotTint = Color::Hex(0xFFFFFF, 0.9f);
const Color CoinPillTint = Color::Hex(0x2B2350, 0.72f);
const Color Caption = Color::Hex(0xFFFFFF);
const Color CaptionShadow = Color::Hex(0x1B1440, 0.35f);
const Color SpinsPill = Color::Hex(0x2B2350, 0.72f);
const Color VideoBadge = Color::Hex(0x2A7F31);

// The Spin button's video: the "Ads not load!" notice when none is ready, else the video, the
// wheel spinning once it was watched.
void PlayWheelVideo(std::function<void()> watched) {
  if (!Media::RewardedLoaded()) {
    RewardedVideo::LogAvailable("click_button_spin", false);
    RewardedVideo::ShowAdsNotLoad();
    return;
  }
  RewardedVideo::LogAvailable("click_button_spin", true);
  RewardedVideo::Show("spin", std::move(watched));
}

// The wheel in its slot: the turning face with a view per segment, the pointer, Spin and the
// spins left. Answers the face, where the coins of a prize start.
Transform* BuildWheel(Transform* slot) {
  GameObject* root = ScreenKit::Node("Wheel", slot, {{0.5f, 0.5f}, {0, 0}, {540, 236}});
  auto* wheel = root->AddComponent<SpinerController>();
  wheel->playVideo = &PlayWheelVideo;
  UI::Image* face = ScreenKit::Picture("Face", root->transform, "UI/Wheel", WheelPlace);
  face->raycastTarget = false;
  wheel->main = face->transform;
  for (int i = 0; i < Segments; ++i) {
    // Segment i spans 45 i to 45 (i + 1) degrees anticlockwise from the pointer at the top.
    const float centre = 45.0f * static_cast<float>(i) + 22.5f;
    const float radians = centre * 3.14159265f / 180.0f;
    GameObject* node = ScreenKit::Node(
        "Segment", face->transform,
        {{0.5f, 0.5f}, {-std::sin(radians) * SegmentRadius, std::cos(radians) * SegmentRadius}, {56, 70}});
    node->transform->SetLocalRotationZ(centre);
    auto* item = node->AddComponent<SpinerItem>();
    GameObject* content = ScreenKit::Node("Main", node->transform, {{0.5f, 0.5f}, {0, 0}, {56, 70}});
    UI::Image* icon =
        ScreenKit::Picture("Icon", content->transform, nullptr, {{0.5f, 0.5f}, {0, 10}, {SegmentIcon, SegmentIcon}});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    item->image = icon;
    // The segments are of every colour: the amount reads on its own dark pill.
    item->value = ScreenKit::CountLabel("Value", content->transform, "1", SegmentValue, 17);
    item->main = content;
    UI::Image* done = ScreenKit::Picture("Done", node->transform, "Icon/Check", SegmentDone);
    done->raycastTarget = false;
    done->gameObject->SetActive(false);
    item->done = done->gameObject;
    wheel->spinerItems.emplace_back(item);
  }
  UI::Image* pointer = ScreenKit::Picture("Pointer", root->transform, "UI/WheelPointer", Pointer);
  pointer->preserveAspect = true;
  pointer->raycastTarget = false;

  UI::Image* spin = ScreenKit::Picture("Spin", root->transform, "Button/Green", SpinPlace);
  auto* press = spin->gameObject->AddComponent<RippleButton>();
  press->onClick.AddListener(wheel, &SpinerController::Run);
  UI::Image* badge = ScreenKit::Picture("Video", spin->transform, "UI/Circle", SpinVideo, VideoBadge);
  badge->raycastTarget = false;
  UI::Image* video = ScreenKit::Picture("Icon", badge->transform, "Icon/Video", {{0.5f, 0.5f}, {0, 0}, {28, 28}});
  video->raycastTarget = false;
  video->preserveAspect = true;
  ScreenKit::ShadowLabel("Label", spin->transform, SpinText, SpinLabel, 38, ScreenKit::Palette::ArtInk,
                         ScreenKit::Palette::Emboss);
  wheel->button = spin->gameObject;

  UI::Image* left = ScreenKit::Picture("SpinsLeft", root->transform, "UI/RoundedRect", SpinsLeftPlace, SpinsPill);
  left->raycastTarget = false;
  wheel->watchCount = ScreenKit::Label("Count", left->transform, "10", SpinsLeftCount, 24, ScreenKit::Palette::Light);
  wheel->watchCaption = ScreenKit::Label("Caption", left->transform, Texts::Fill(SpinsLeftText, 10LL), SpinsLeftCaption,
                                         16, ScreenKit::Palette::Light);
  return face->transform;
}

}  // namespace

GameObject* EndScreenTemplates::BuildWinUI() {
  GameObject* root = ScreenKit::ScreenRoot("WinUI");
  auto* screen = root->AddComponent<WinUI>();
  screen->levelRate = LevelRate;
  ScreenKit::Veil(root->transform)->SetColor(VeilTint);

  UI::Image* glow = ScreenKit::Picture("Glow", root->transform, "FX/Glow", Glow, GlowTint);
  glow->raycastTarget = false;

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  Transform* p = panel->transform;
  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Orange", Ribbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleText, RibbonLabel, 40, ScreenKit::Palette::ArtInk,
                         RibbonShadow);
  screen->levelText = ScreenKit::Label("Level", p, Texts::Fill(Texts::LevelNumber, 1LL), LevelPlace, 28, LevelColor);

  screen->praiseText = ScreenKit::Label("Praise", p, "", PraisePlace, 44, PraiseColor);
  screen->praises.assign(std::begin(Praises), std::end(Praises));
  auto* review = p->gameObject->AddComponent<Review>();
  screen->review = review;
  for (const StarSlot& slot : Stars) {
    const Place place{{0.5f, 1}, slot.position, {slot.size, slot.size}};
    UI::Image* empty = ScreenKit::Picture("StarSlot", p, "UI/StarEmpty", place, StarSlotTint);
    empty->raycastTarget = false;
    empty->preserveAspect = true;
    empty->transform->SetLocalRotationZ(slot.tilt);
    UI::Image* star =
        ScreenKit::Picture("Star", empty->transform, "UI/Star", {{0.5f, 0.5f}, {0, 0}, {slot.size, slot.size}});
    star->raycastTarget = false;
    star->preserveAspect = true;
    star->SetAlpha(0);
    review->stars.emplace_back(star);
  }

  UI::Image* card = ScreenKit::Picture("Meter", p, "UI/RoundedRect", MeterCard, CardTint);
  card->raycastTarget = false;
  UI::Image* chest = ScreenKit::Picture("Chest", card->transform, "UI/Chest", Chest);
  chest->raycastTarget = false;
  chest->preserveAspect = true;
  chest->transform->SetLocalScale({Review::RestScale, Review::RestScale, Review::RestScale});
  screen->rewardIcon = chest->transform;
  ScreenKit::Label("Caption", card->transform, MeterCaptionText, MeterCaptionPlace, 20, ScreenKit::Palette::SoftInk);
  UI::Image* back = ScreenKit::Picture("Back", card->transform, "UI/BarBack", MeterBack);
  back->raycastTarget = false;
  auto* fill = ScreenKit::Fill("Fill", back->transform, MeterFillInset)->AddComponent<UI::Image>();
  fill->SetSprite(ScreenKit::Art("UI/BarFill"));
  fill->SetType(UI::Image::Type::Sliced);
  fill->raycastTarget = false;
  fill->SetFillAmount(0);
  screen->process = fill;
  UI::Text* meter =
      ScreenKit::CountLabel("Value", back->transform, Texts::Fill(Texts::Progress, {"0", "15"}), MeterText, 24);
  screen->processText = meter;

  UI::Image* pill = ScreenKit::Picture("Coins", root->transform, "UI/RoundedRect", CoinPill, CoinPillTint);
  pill->raycastTarget = false;
  UI::Image* coinIcon = ScreenKit::Picture("Icon", pill->transform, "UI/Coin", CoinIcon);
  coinIcon->raycastTarget = false;
  coinIcon->preserveAspect = true;
  auto* coins = pill->gameObject->AddComponent<CoinWinUI>();
  coins->coin = ScreenKit::Label("Value", pill->transform, "0", CoinValue, 30, ScreenKit::Palette::Light);
  coins->coinIcon = coinIcon->transform;
  coins->winPos = p;
  coins->icon = ScreenKit::Art("UI/Coin");

  RippleButton* next = ScreenKit::TextButton("Next", root->transform, "Button/Green", NextLabel, NextPlace, 44);
  next->onClick.AddListener(screen, &WinUI::Next);
  RippleButton* restart =
      ScreenKit::IconButton("Restart", root->transform, "Button/RoundOrange", "Icon/Replay", RestartPlace, 50);
  restart->onClick.AddListener(screen, &WinUI::ReStart);
  ScreenKit::ShadowLabel("Caption", restart->transform, Texts::Replay, CaptionBelow, 18, Caption, CaptionShadow);
  RippleButton* rate = ScreenKit::IconButton("Rate", root->transform, "Button/RoundBlue", "UI/Star", RatePlace, 54);
  rate->onClick.AddListener(screen, &WinUI::Rate);
  ScreenKit::ShadowLabel("Caption", rate->transform, Texts::Rate, CaptionBelow, 18, Caption, CaptionShadow);

  // The lower slot holds the prize wheel or the advert panel, one drawn per win.
  auto* ads = root->AddComponent<WinAds>();
  GameObject* slot = ScreenKit::Node("Spiner", root->transform, WheelSlot);
  coins->spinerPos = BuildWheel(slot->transform);
  ads->spiner = slot;
  GameObject* advert = ScreenKit::Node("NativeAds", root->transform, Advert);
  advert->AddComponent<NativeAdsView>();
  ads->nativeAds = advert;
  return root;
}
