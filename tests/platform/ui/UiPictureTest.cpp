// The UI drawn by the real headless renderer: best-fit labels measured with the real font, and a
// small screen (panel, title, meter bar, button with its label) captured as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/gfx/Backend.h"
#include "platform/ui/Button.h"
#include "platform/ui/CachedPicture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "support/TestHarness.h"

namespace {

using UI::Button;
using UI::Canvas;
using UI::CanvasScaler;
using UI::EventSystem;
using UI::GraphicRaycaster;
using UI::Text;

struct HeadlessUi {
  TestHarness harness;
  Canvas* canvas = nullptr;

  HeadlessUi() : harness(MakeBackend(), TestHarness::Options{}) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = GameObject::CreateUI("Canvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
  }
  static std::unique_ptr<IBackend> MakeBackend() {
    BackendOptions o;
    o.headless = true;
    o.audio = false;
    o.faceAtlas = false;
    return CreateBackend(o);
  }
  const Sprite* Art(const char* name) { return harness.backend()->Sprites().Find(name); }

  GameObject* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rt = go->transform->AsRect();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
  }
  UI::Image* Picture(const char* name, Transform* parent, const char* sprite, Vector2 position, Vector2 size) {
    UI::Image* image = Element(name, parent, {.5f, .5f}, position, size)->AddComponent<UI::Image>();
    image->SetSprite(Art(sprite));
    image->SetType(UI::Image::Type::Sliced);
    return image;
  }
  Text* Label(const char* name, Transform* parent, const char* text, Vector2 size, int maxSize) {
    Text* label = Element(name, parent, {.5f, .5f}, {0, 0}, size)->AddComponent<Text>();
    label->SetText(text);
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMaxSize(maxSize);
    return label;
  }
};

TEST(TextBestFit, TakesTheLargestSizeTheRealFontFits) {
  HeadlessUi ui;
  ASSERT_NE(ui.harness.backend(), nullptr);
  IRenderer& renderer = ui.harness.backend()->Renderer();
  struct Case {
    const char* text;
    Vector2 box;
    int maxSize;
    bool expectMax;  // the maximum fits, so it is taken
  };
  // clang-format off
  const Case cases[] = {
      //  text              box          max  takes the max
      {"+",                {80, 70},    50,  true},   // an empty booster stock
      {"12",               {80, 70},    23,  true},   // a stock number
      {"Ads not load!",    {120, 40},   40,  false},  // a popup title squeezed into a small box
      {"100000",           {60, 40},    50,  false},
  };
  // clang-format on
  for (const Case& c : cases) {
    Text* label = ui.Label(c.text, ui.canvas->transform, c.text, c.box, c.maxSize);
    const int size = label->DrawnFontSize(renderer);
    const Vector2 at = renderer.MeasureText(c.text, static_cast<float>(size));
    EXPECT_LE(at.x, c.box.x) << c.text << " at " << size;
    EXPECT_LE(at.y, c.box.y) << c.text << " at " << size;
    if (c.expectMax) {
      EXPECT_EQ(size, c.maxSize) << c.text;
    } else {
      ASSERT_LT(size, c.maxSize) << c.text;
      const Vector2 larger = renderer.MeasureText(c.text, static_cast<float>(size + 1));
      EXPECT_TRUE(larger.x > c.box.x || larger.y > c.box.y) << c.text << ": " << size + 1 << " would fit too";
    }
  }
}

// Mean colour of a screen rectangle (pixels, origin bottom-left) of a captured frame.
Color Mean(const Image& frame, int x0, int y0, int w, int h) {
  double sum[3] = {0, 0, 0};
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t px = frame.pixels[static_cast<size_t>((frame.height - 1 - y) * frame.width + x)];
      sum[0] += px & 0xFF;
      sum[1] += (px >> 8) & 0xFF;
      sum[2] += (px >> 16) & 0xFF;
    }
  }
  const double n = 255.0 * w * h;
  return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
}

TEST(UiPicture, ASmallScreenDrawsTidily) {
  HeadlessUi ui;
  ASSERT_NE(ui.harness.backend(), nullptr);
  Transform* root = ui.canvas->transform;
  UI::Image* backdrop = ui.Element("Backdrop", root, {.5f, .5f}, {0, 0}, {540, 960})->AddComponent<UI::Image>();
  backdrop->SetSprite(ui.Art("UI/Background"));
  UI::Image* panel = ui.Picture("Panel", root, "UI/Panel", {0, 0}, {440, 400});
  Text* title = ui.Label("Title", panel->transform, "Level 12", {360, 70}, 48);
  title->rectTransform()->SetAnchoredPosition({0, 130});
  title->SetFontStyle(FontStyle::Bold);
  title->SetColor(Color::Hex(0x5A3A1A));
  UI::Image* barBack = ui.Picture("BarBack", panel->transform, "UI/BarBack", {0, 30}, {360, 44});
  UI::Image* barFill = ui.Picture("BarFill", barBack->transform, "UI/BarFill", {0, 0}, {360, 44});
  barFill->SetFillAmount(0.65f);
  Text* meter = ui.Label("Meter", panel->transform, "13/20", {200, 36}, 28);
  meter->rectTransform()->SetAnchoredPosition({0, -20});
  meter->SetColor(Color::Hex(0x5A3A1A));
  UI::Image* face = ui.Picture("Next", panel->transform, "Button/Green", {0, -120}, {240, 90});
  face->gameObject->AddComponent<Button>();
  Text* label = ui.Label("Label", face->transform, "Next", {200, 60}, 40);
  label->SetFontStyle(FontStyle::Bold);
  label->rectTransform()->SetAnchoredPosition({0, 4});

  ui.harness.Step();
  const char* dir = std::getenv("TESSERA_PNG_DIR");
  const std::string path = std::string(dir != nullptr ? dir : ".") + "/ui_small_screen.png";
  ASSERT_TRUE(ui.harness.backend()->SavePng(path)) << path;
  const Image frame = ui.harness.backend()->Renderer().ReadPixels();
  ASSERT_EQ(frame.width, 540);
  ASSERT_EQ(frame.height, 960);

  // The bar: filled left of 65 % of its width, empty right of it. Screen x of the bar: 90..450,
  // y 488..532 (panel centre 480, bar 30 up).
  const Color filled = Mean(frame, 120, 505, 40, 10);
  const Color empty = Mean(frame, 400, 505, 30, 10);
  EXPECT_GT(std::abs(filled.r - empty.r) + std::abs(filled.g - empty.g) + std::abs(filled.b - empty.b), 0.3f)
      << "filled " << filled << " empty " << empty;
  // The button is green round its label, and the label is drawn (light pixels in its middle).
  const Color button = Mean(frame, 175, 350, 20, 20);
  EXPECT_GT(button.g, button.r);
  EXPECT_GT(button.g, button.b);
  const Color text = Mean(frame, 230, 352, 80, 16);
  EXPECT_GT(text.r + text.g + text.b, button.r + button.g + button.b) << "the white label shows on the button";

  // Pressed, the button darkens; nothing else changes.
  ui.harness.Press({270, 360}, 1);
  ui.harness.Step();
  EXPECT_TRUE(face->GetComponent<Button>()->IsPressed());
  const Color pressed = Mean(ui.harness.backend()->Renderer().ReadPixels(), 175, 350, 20, 20);
  EXPECT_LT(pressed.g, button.g - 0.05f);
}

TEST(UiPicture, AMaskedViewportClipsItsContent) {
  // A list 400 units tall in a viewport 100 tall: only the viewport's band shows the rows.
  HeadlessUi ui;
  ASSERT_NE(ui.harness.backend(), nullptr);
  GameObject* view = ui.Element("Viewport", ui.canvas->transform, {.5f, .5f}, {0, 0}, {200, 100});
  view->AddComponent<UI::RectMask2D>();
  GameObject* list = ui.Element("Content", view->transform, {.5f, .5f}, {0, 0}, {200, 400});
  list->AddComponent<UI::Image>()->SetColor(Color::red);
  ui.harness.Step();
  const Image frame = ui.harness.backend()->Renderer().ReadPixels();
  const Color inside = Mean(frame, 200, 450, 140, 60);  // the viewport spans y 430..530
  const Color above = Mean(frame, 200, 560, 140, 60);   // still on the list, outside the view
  EXPECT_GT(inside.r, 0.9f);
  EXPECT_LT(inside.g, 0.1f);
  EXPECT_LT(above.r, 0.1f) << "the list does not show outside its viewport";
}

// A button (body, badge sticking out, label) over a backdrop, turned by `degrees`; with a cached
// picture or without. Answers the frame.
struct TurnedButton {
  HeadlessUi ui;
  Transform* button = nullptr;
  Text* label = nullptr;
  UI::CachedPicture* picture = nullptr;

  explicit TurnedButton(bool cached) {
    Transform* root = ui.canvas->transform;
    ui.Element("Backdrop", root, {.5f, .5f}, {0, 0}, {540, 960})
        ->AddComponent<UI::Image>()
        ->SetSprite(ui.Art("UI/Background"));
    button = ui.Picture("Button", root, "Button/Green", {0, -200}, {180, 120})->transform;
    ui.Picture("Badge", button, "UI/Circle", {80, 50}, {50, 50})->SetColor(Color::Hex(0xE04040));
    label = ui.Label("Label", button, "Shuffle", {150, 50}, 34);
    if (cached) picture = button->gameObject->AddComponent<UI::CachedPicture>();
  }
  Image Frame(float degrees) {
    button->SetLocalRotationZ(degrees);
    ui.harness.Step();
    return ui.harness.backend()->Renderer().ReadPixels();
  }
};

// Pixels of two frames that differ by more than `step` (of 255) in a channel.
int Differing(const Image& a, const Image& b, int step) {
  int count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      if (std::abs(static_cast<int>(a.pixels[i] >> shift & 0xFF) - static_cast<int>(b.pixels[i] >> shift & 0xFF)) >
          step) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// A turned button is one picture of its layers, drawn once and turned frame after frame: at rest
// it is the very frame of its layers, turned it covers what its layers cover, and a change of what
// it shows draws the picture again.
TEST(UiPicture, ATurnedButtonIsOnePictureOfItsLayers) {
  const float turns[] = {0, 12, -25, 40, 0};
  std::vector<Image> layered;
  {
    TurnedButton plain(false);
    for (float degrees : turns) layered.push_back(plain.Frame(degrees));
  }
  TurnedButton cached(true);
  for (size_t i = 0; i < std::size(turns); ++i) {
    const Image frame = cached.Frame(turns[i]);
    if (turns[i] == 0) {
      EXPECT_EQ(Differing(frame, layered[i], 0), 0) << "at rest the layers themselves";
      continue;
    }
    EXPECT_TRUE(cached.picture->HasPicture()) << turns[i];
    // Turned: the same button, its label turned with it (the layers keep labels upright), so the
    // pixels round the label and a few at the edges differ, not the button.
    EXPECT_LT(Differing(frame, layered[i], 48), 2500) << turns[i];
    EXPECT_GT(Differing(frame, layered[0], 48), 3000) << turns[i] << ": it has turned";
  }
  EXPECT_FALSE(cached.picture->HasPicture()) << "at rest the picture is let go";
  EXPECT_EQ(cached.picture->Builds(), 1) << "one picture for the whole turn";

  cached.Frame(10);
  cached.Frame(20);
  EXPECT_EQ(cached.picture->Builds(), 2) << "a new turn draws a new one";
  cached.label->SetText("Hint");
  cached.Frame(20);
  EXPECT_EQ(cached.picture->Builds(), 3) << "a change under it draws it again";
}

}  // namespace
