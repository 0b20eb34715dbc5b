// The rating prompt: a veil, a panel with a heart badge, five gold stars, a short request and the
// RATE NOW and LATER buttons, with a close cross in the corner (the same as LATER).
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/LevelTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/RateMePopup.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place Panel{{0.5f, 0.5f}, {0, 0}, {450, 500}};
const Place Ribbon{{0.5f, 1}, {0, -4}, {360, 82}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 4}, {280, 46}};
const Place ClosePlace{{1, 1}, {-16, -16}, {60, 60}};
constexpr float StarsY = -134;  // centre of the star row, from the panel's top
constexpr float StarSize = 62;
constexpr float StarSpacing = 70;
constexpr float StarArc = 10;  // the outer stars sit this much lower per step from the middle
const Place Message{{0.5f, 0.5f}, {0, 22}, {360, 92}};
const Place RatePlace{{0.5f, 0}, {0, 150}, {270, 84}};
const Place LaterPlace{{0.5f, 0}, {0, 62}, {190, 62}};
constexpr int MessageMaxSize = 27;
constexpr int TitleMaxSize = 38;
constexpr int LaterMaxSize = 28;

const Texts::Id TitleText = Texts::RateTitle;
const Texts::Id MessageText = Texts::RateMessage;
const Texts::Id RateText = Texts::RateNow;
const Texts::Id LaterText = Texts::Later;

const Color RibbonShadow = ScreenKit::Palette::Emboss;

}  // namespace

GameObject* LevelTemplates::BuildRateMePopup() {
  GameObject* root = ScreenKit::ScreenRoot("RateMePopup");
  auto* popup = root->AddComponent<RateMePopup>();
  popup->bg = ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel);
  popup->main = panel->transform;
  Transform* p = panel->transform;

  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Orange", Ribbon);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, TitleText, RibbonLabel, TitleMaxSize, ScreenKit::Palette::ArtInk,
                         RibbonShadow);

  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 28);
  close->onClick.AddListener(popup, &RateMePopup::OnClose);

  for (int k = 0; k < 5; ++k) {
    const float step = static_cast<float>(k) - 2;
    const Place place{{0.5f, 1}, {step * StarSpacing, StarsY - std::abs(step) * StarArc}, {StarSize, StarSize}};
    UI::Image* star = ScreenKit::Picture("Star", p, "UI/Star", place);
    star->preserveAspect = true;
    star->raycastTarget = false;
  }
  UI::Text* message =
      ScreenKit::Label("Message", p, MessageText, Message, MessageMaxSize, ScreenKit::Palette::Ink, false);
  message->SetWrap(true);

  RippleButton* rate = ScreenKit::TextButton("Rate", p, "Button/Green", RateText, RatePlace, 40);
  rate->onClick.AddListener(popup, &RateMePopup::Rate);
  RippleButton* later = ScreenKit::TextButton("Later", p, "Button/Blue", LaterText, LaterPlace, LaterMaxSize);
  later->onClick.AddListener(popup, &RateMePopup::OnClose);
  return root;
}
