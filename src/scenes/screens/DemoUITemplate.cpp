// The how-to-play screen, opened from the pause screen: four pictured steps a player reads at a
// glance (tap a free tile, match three in the tray, clear the board before the tray fills, the
// time left gives the stars), then one PLAY button.
#include <iterator>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screen_stack/DemoUI.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"

namespace {

using ScreenKit::Place;

const Place Panel{{0.5f, 0.5f}, {0, -14}, {480, 836}};  // the pause panel's place: it covers it whole
const Place Ribbon{{0.5f, 1}, {0, -4}, {340, 84}};
const Place RibbonLabel{{0.5f, 0.5f}, {0, 4}, {290, 54}};
const Place ClosePlace{{1, 1}, {-18, -18}, {64, 64}};
const Place PlayPlace{{0.5f, 0}, {0, 70}, {260, 92}};
constexpr float StepTop = -134;     // centre of the first step, from the panel's top
constexpr float StepSpacing = 152;  // centre to centre
const Place StepCard{{0.5f, 1}, {0, 0}, {432, 146}};
const Place StepNumber{{0, 0.5f}, {28, 0}, {40, 40}};
const Place StepPicture{{0, 0.5f}, {140, 0}, {176, 120}};
const Place StepText{{1, 0.5f}, {-100, 0}, {172, 124}};  // 14 units clear of the card's right edge

struct Step {
  Texts::Id text;
};
const Step Steps[] = {
    {Texts::HowToPlayTap},
    {Texts::HowToPlayMatch},
    {Texts::HowToPlayClear},
    {Texts::HowToPlayStars},
};

constexpr int FaceA = 5;   // the face being matched in the pictures
constexpr int FaceB = 18;  // a second face
constexpr int FaceC = 33;

const Color PanelTint = Color::white;
const Color CardTint = Color::Hex(0xFFF1D9);
const Color NumberTint = Color::Hex(0xFF8A3D);
const Color ShadeTint = Color::Hex(0xB4B0C8);  // a covered tile's tint
const Color RibbonShadow = ScreenKit::Palette::Emboss;

std::string FaceName(int face) { return "Face/" + std::to_string(face); }

// A tile body with a face, centred at position in parent, size units tall.
UI::Image* Tile(Transform* parent, Vector2 position, float size, int face, Color tint = Color::white) {
  UI::Image* body =
      ScreenKit::Picture("Tile", parent, "Square/Body", {{0.5f, 0.5f}, position, {size, size * 1.1f}}, tint);
  body->preserveAspect = true;
  body->raycastTarget = false;
  UI::Image* picture = ScreenKit::Picture("Face", body->transform, nullptr,
                                          {{0.5f, 0.5f}, {0, size * 0.05f}, {size * 0.64f, size * 0.64f}}, tint);
  picture->SetSprite(ScreenKit::Art(FaceName(face).c_str()));
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  return body;
}

// Step 1: a free tile on top of a covered one, with a pointing hand (the press icon).
void PictureTap(Transform* at) {
  Tile(at, {-22, -10}, 62, FaceB, ShadeTint);
  Tile(at, {26, -14}, 62, FaceC, ShadeTint);
  Tile(at, {2, 14}, 66, FaceA);
  UI::Image* ring = ScreenKit::Picture("Ring", at, "Square/Highlight", {{0.5f, 0.5f}, {2, 16}, {86, 86}});
  ring->preserveAspect = true;
  ring->raycastTarget = false;
}

// Step 2: the tray with three alike side by side.
void PictureMatch(Transform* at) {
  UI::Image* tray = ScreenKit::Picture("Tray", at, "UI/Tray", {{0.5f, 0.5f}, {0, 0}, {170, 64}});
  tray->raycastTarget = false;
  for (int i = 0; i < 3; ++i) Tile(tray->transform, {-50.0f + 50.0f * static_cast<float>(i), 2}, 46, FaceA);
  UI::Image* sparkle = ScreenKit::Picture("Sparkle", at, "FX/Sparkle", {{0.5f, 0.5f}, {62, 34}, {40, 40}});
  sparkle->raycastTarget = false;
}

// Step 3: seven slots, all but two taken.
void PictureTray(Transform* at) {
  UI::Image* tray = ScreenKit::Picture("Tray", at, "UI/Tray", {{0.5f, 0.5f}, {0, 0}, {196, 48}});
  tray->raycastTarget = false;
  const int faces[] = {FaceB, FaceB, FaceC, FaceA, FaceA};
  for (int i = 0; i < 7; ++i) {
    const Vector2 slot{-78.0f + 26.0f * static_cast<float>(i), 1};
    UI::Image* well = ScreenKit::Picture("Slot", tray->transform, "UI/TraySlot", {{0.5f, 0.5f}, slot, {24, 32}});
    well->raycastTarget = false;
    if (i < 5) Tile(tray->transform, slot, 25, faces[i]);
  }
}

// Step 4: the clock two thirds full, and the three stars it is still worth.
void PictureStars(Transform* at) {
  UI::Image* bar = ScreenKit::Picture("Clock", at, "UI/BarBack", {{0.5f, 0.5f}, {0, -24}, {176, 24}});
  bar->raycastTarget = false;
  UI::Image* fill = ScreenKit::Picture("Fill", bar->transform, "UI/BarFill", {{0, 0.5f}, {60, 0}, {112, 16}});
  fill->raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    UI::Image* star = ScreenKit::Picture("Star", at, "UI/Star",
                                         {{0.5f, 0.5f}, {-40.0f + 40.0f * static_cast<float>(i), 20}, {38, 38}});
    star->preserveAspect = true;
    star->raycastTarget = false;
  }
}

}  // namespace

GameObject* ScreenTemplates::BuildDemoUI() {
  GameObject* root = ScreenKit::ScreenRoot("DemoUI");
  auto* screen = root->AddComponent<DemoUI>();
  screen->bg = ScreenKit::Veil(root->transform);

  UI::Image* panel = ScreenKit::Picture("Panel", root->transform, "UI/Panel", Panel, PanelTint);
  screen->main = panel->transform;
  Transform* p = panel->transform;

  UI::Image* ribbon = ScreenKit::Picture("Ribbon", p, "Button/Orange", Ribbon, Color::white);
  ribbon->raycastTarget = false;
  ScreenKit::ShadowLabel("Title", ribbon->transform, Texts::HowToPlayTitle, RibbonLabel, 40, ScreenKit::Palette::ArtInk,
                         RibbonShadow);

  RippleButton* close = ScreenKit::IconButton("Close", p, "Button/RoundRed", "Icon/Close", ClosePlace, 30);
  close->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);

  void (*pictures[])(Transform*) = {&PictureTap, &PictureMatch, &PictureTray, &PictureStars};
  for (int i = 0; i < static_cast<int>(std::size(Steps)); ++i) {
    Place card = StepCard;
    card.position.y = StepTop - StepSpacing * static_cast<float>(i);
    UI::Image* cardImage = ScreenKit::Picture("Step", p, "UI/RoundedRect", card, CardTint);
    cardImage->raycastTarget = false;
    Transform* c = cardImage->transform;
    UI::Image* number = ScreenKit::Picture("Number", c, "UI/Circle", StepNumber, NumberTint);
    number->raycastTarget = false;
    ScreenKit::Label("Digit", number->transform, std::to_string(i + 1), {{0.5f, 0.5f}, {0, 1}, {30, 30}}, 26,
                     ScreenKit::Palette::ArtInk);
    GameObject* art = ScreenKit::Node("Picture", c, StepPicture);
    pictures[i](art->transform);
    UI::Text* text =
        ScreenKit::Label("Text", c, Steps[i].text, StepText, 24, ScreenKit::Palette::Ink, true, TextAnchor::MiddleLeft);
    text->SetWrap(true);
  }

  RippleButton* play = ScreenKit::TextButton("Play", p, "Button/Green", Texts::Play, PlayPlace, 44);
  play->onClick.AddListener(static_cast<MonoFrame*>(screen), &MonoFrame::OnCloseButtonClicked);
  return root;
}
