// Every screen at every default device shape, with and without a notch, measured on what is laid
// out and drawn: each label and button lies on the screen, inside the safe area and inside the
// panel (or button, ribbon, badge) it sits on, and every text reads at 4.5 : 1 or more against
// the picture behind it. The failures are listed one line each, so a layout change shows all it
// broke at once; a picture of each screen is kept for a person to look at. Every language is looked
// at, each its own test so they run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "EndScreensScene.h"
#include "device/Device.h"
#include "device/Screenshoter.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/HomeUI.h"
#include "screens/PrivacyStatement.h"
#include "screens/RippleButton.h"
#include "screens/Texts.h"
#include "screens/WinAds.h"
#include "screens/WinUI.h"

namespace {

using end_screens::EndScreensScene;
using end_screens::SceneStart;

// The stacked screens, opened over the level in play one at a time.
const char* const Stacked[] = {
    "PauseUI",           "SettingUI", "LoseUI",    "RewardPopup", "RateMePopup",   "YesNoPopup",
    "NotificationPopup", "DemoUI",    "GDPRPopup", "WinUI",       "DailyRewardUI", "QuestUI"};

// Art whose drawn body is inset from its rectangle (a soft shadow or a rounded margin around it):
// sprite name, then the margin in sprite pixels on each side and the sprite's size.
struct PanelArt {
  const char* sprite;
  float margin;  // sprite pixels between the rectangle's edge and the drawn body
  float size;    // the sprite's width and height, pixels
  float border;  // its 9-slice border, pixels
};
const PanelArt Panels[] = {
    {"UI/Panel", 18, 128, 46},
    {"UI/RoundedRect", 8, 96, 34},
};

struct Box {
  float x0, y0, x1, y1;  // screen pixels, origin bottom-left
  bool Inside(const Box& outer, float slack = 1) const {
    return x0 >= outer.x0 - slack && y0 >= outer.y0 - slack && x1 <= outer.x1 + slack && y1 <= outer.y1 + slack;
  }
};

Box BoxOf(const RectTransform* rect) {
  const auto c = rect->GetWorldCorners();  // an overlay canvas's world is screen pixels
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vector3& p : c) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// The drawn body of an image: its rectangle less the art's margin, scaled as a sliced border is.
Box DrawnBox(const UI::Image& image) {
  Box b = BoxOf(image.rectTransform());
  const Sprite* art = image.sprite();
  if (art == nullptr) return b;
  for (const PanelArt& panel : Panels) {
    if (art->name != panel.sprite) continue;
    const float local = std::max(image.rectTransform()->Size().y, 1.0f);
    const float pixels = (b.y1 - b.y0) / local;  // screen pixels per canvas unit
    const float shortest = std::min(image.rectTransform()->Size().x, image.rectTransform()->Size().y);
    // A rectangle smaller than both borders shrinks them alike.
    const float shrink = std::min(1.0f, shortest / (2 * panel.border));
    const float inset = panel.margin * shrink * pixels;
    b = {b.x0 + inset, b.y0 + inset, b.x1 - inset, b.y1 - inset};
  }
  return b;
}

// What a label or button sits on: the nearest ancestor picture with art under its centre (a
// caption hangs under its button, so the panel around both is what holds it).
const UI::Image* Holder(const GameObject* part, const Box& box) {
  const float cx = (box.x0 + box.x1) / 2;
  const float cy = (box.y0 + box.y1) / 2;
  for (Transform* up = part->transform->parent(); up != nullptr; up = up->parent()) {
    const auto* image = up->gameObject->GetComponent<UI::Image>();
    if (image == nullptr || !image->enabled() || image->sprite() == nullptr || image->color().a <= 0.5f) continue;
    const Box drawn = DrawnBox(*image);
    if (cx >= drawn.x0 && cx <= drawn.x1 && cy >= drawn.y0 && cy <= drawn.y1) return image;
  }
  return nullptr;
}

// A button anchored at a corner of its panel (the close cross, the settings gear) sits on the
// corner by design, half over the edge.
bool OnACorner(const GameObject* part) {
  const RectTransform* rect = part->transform->AsRect();
  const Vector2 a = rect->AnchorMin();
  const auto edge = [](float v) { return v == 0 || v == 1; };
  return part->GetComponent<RippleButton>() != nullptr && a == rect->AnchorMax() && edge(a.x) && edge(a.y);
}

// The screen box of a label's text as it is drawn: its measured size at the size best fit chose,
// placed in the rectangle by the label's alignment (a text wider than its rectangle runs past it).
Box TextBox(UI::Text& text, IRenderer& renderer) {
  const RectTransform* rect = text.rectTransform();
  const Box r = BoxOf(rect);
  const Rect local = rect->rect();
  const float pixels = (r.y1 - r.y0) / std::max(local.height, 1e-3f);
  const int size = text.DrawnFontSize(renderer);
  const Vector2 m = renderer.MeasureText(text.text(), static_cast<float>(size), text.fontStyle(),
                                         text.DrawnWrapped(renderer) ? local.width : 0);
  // The line box holds room above and below the letters: the letters' own height is about one
  // em per line, the lines a line height apart.
  const float line = std::max(renderer.MeasureText("Ag", static_cast<float>(size), text.fontStyle()).y, 1.0f);
  const float lines = std::max(1.0f, std::round(m.y / line));
  const float w = m.x * pixels;
  const float h = ((lines - 1) * line + static_cast<float>(size)) * pixels;
  const int anchor = static_cast<int>(text.alignment());
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  const float x0 = column == 0 ? r.x0 : column == 1 ? (r.x0 + r.x1 - w) / 2 : r.x1 - w;
  const float y1 = row == 0 ? r.y1 : row == 1 ? (r.y0 + r.y1 + h) / 2 : r.y0 + h;
  return {x0, y1 - h, x0 + w, y1};
}

// t is outer or lies under it.
bool Under(const Transform* t, const Transform* outer) {
  for (; t != nullptr; t = t->parent())
    if (t == outer) return true;
  return false;
}

bool Upright(const GameObject* part) {
  const auto c = part->transform->AsRect()->GetWorldCorners();
  return std::abs(c[0].x - c[1].x) < 0.5f || std::abs(c[0].y - c[1].y) < 0.5f;
}

// a is drawn before b: earlier in the hierarchy's depth-first order (a parent before its children).
bool DrawnBefore(const Transform* a, const Transform* b) {
  std::vector<const Transform*> up;
  for (const Transform* t = b; t != nullptr; t = t->parent()) up.push_back(t);
  const Transform* below = a;
  for (const Transform* t = a; t != nullptr; below = t, t = t->parent()) {
    const auto hit = std::find(up.begin(), up.end(), t);
    if (hit == up.end()) continue;
    if (hit == up.begin()) return false;  // b holds a: b is drawn first
    if (t == a) return true;              // a holds b
    const Transform* branch = *(hit - 1);
    return below->GetSiblingIndex() < branch->GetSiblingIndex();
  }
  return false;
}

// The soft darker copy under a title is decoration, not something to read.
bool IsShadowCopy(const UI::Text& text) { return text.gameObject->name == "Shadow"; }

std::string PathOf(const GameObject* go) {
  std::string path = go->name;
  for (Transform* up = go->transform->parent(); up != nullptr; up = up->parent())
    path = up->gameObject->name + "/" + path;
  return path;
}

double Luminance(double r, double g, double b) {
  const auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double Contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

struct Rgb {
  double r, g, b;
};
Rgb At(const Image& frame, int x, int y) {  // y from the bottom
  const uint32_t p = frame.pixels[static_cast<size_t>((frame.height - 1 - y) * frame.width + x)];
  return {(p & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, ((p >> 16) & 0xFF) / 255.0};
}

// The text's contrast against the picture without any text (worst 5 % of its glyph pixels left
// out, so a pixel of anti-aliasing does not decide), or a negative value when nothing of it is drawn.
double TextContrast(const UI::Text& text, const Box& box, const Image& with, const Image& without) {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
  const int x1 = std::min(with.width, static_cast<int>(std::ceil(box.x1)));
  const int y1 = std::min(with.height, static_cast<int>(std::ceil(box.y1)));
  const Color ink = text.color();
  std::vector<double> ratios;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb a = At(with, x, y);
      const Rgb b = At(without, x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.25) continue;
      // The ink as drawn over this pixel of the background.
      const double r = ink.r * ink.a + b.r * (1 - ink.a);
      const double g = ink.g * ink.a + b.g * (1 - ink.a);
      const double bl = ink.b * ink.a + b.b * (1 - ink.a);
      ratios.push_back(Contrast(Luminance(r, g, bl), Luminance(b.r, b.g, b.b)));
    }
  if (ratios.size() < 6) return -1;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 20];
}

struct Shape {
  std::string name;
  int width, height;  // pixels the test draws at: the device's shape at about 540 wide
  float top, bottom;  // the notch and home indicator, pixels at that size
};

std::vector<Shape> Shapes() {
  std::vector<Shape> out;
  for (const Screenshoter::Resolution& device : Screenshoter::DefaultResolutions) {
    const float scale = 540.0f / static_cast<float>(device.width);
    const int w = 540;
    const int h = static_cast<int>(std::lround(static_cast<float>(device.height) * scale));
    out.push_back({device.name, w, h, 0, 0});
    // A notch and a home indicator in the proportions of a notched phone (132 and 102 of 2436).
    const float top = std::round(static_cast<float>(h) * 132.0f / 2436.0f);
    const float bottom = std::round(static_cast<float>(h) * 102.0f / 2436.0f);
    out.push_back({device.name + " notched", w, h, top, bottom});
  }
  return out;
}

struct NotchScope {
  NotchScope(float top, float bottom) { Device::SimulateNotch(top, bottom); }
  ~NotchScope() { Device::SimulateNotch(0, 0); }
};

class Inspector {
 public:
  Inspector(EndScreensScene& scene, const Shape& shape) : scene(scene), shape(shape) {}

  // Checks every label and button under root; where names the screen in the lines.
  void Check(GameObject* root, const std::string& where) {
    scene.harness->Step();         // a screen just asked for shows at the stack's apply point
    scene.harness->StepOnce(2.0);  // any opening slide or fade runs to its end
    scene.harness->Step(2);
    const Image with = scene.harness->backend()->Renderer().ReadPixels();
    std::vector<UI::Text*> texts;
    for (UI::Text* text : root->GetComponentsInChildren<UI::Text>())
      if (text->enabled() && !text->text().empty() && text->color().a > 0.05f) texts.push_back(text);
    for (UI::Text* text : texts) text->SetEnabled(false);
    scene.harness->Step(1);
    const Image without = scene.harness->backend()->Renderer().ReadPixels();
    for (UI::Text* text : texts) text->SetEnabled(true);

    const Box screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    const Box safe{0, shape.bottom, static_cast<float>(shape.width), static_cast<float>(shape.height) - shape.top};
    IRenderer& renderer = scene.harness->backend()->Renderer();
    std::vector<std::pair<GameObject*, Box>> parts;
    for (UI::Text* text : texts)
      if (!IsShadowCopy(*text)) parts.emplace_back(text->gameObject, TextBox(*text, renderer));
    for (RippleButton* button : root->GetComponentsInChildren<RippleButton>())
      if (button->gameObject->GetComponent<UI::Text>() == nullptr)
        parts.emplace_back(button->gameObject, BoxOf(button->transform->AsRect()));
    for (const auto& [part, box] : parts) {
      const std::string name = where + " " + PathOf(part);
      if (!box.Inside(screen)) {
        Fail(name + " leaves the screen");
      } else if (!box.Inside(safe)) {
        Fail(name + " reaches into the notch or the home indicator");
      }
      const UI::Image* holder = OnACorner(part) ? nullptr : Holder(part, box);
      if (holder != nullptr && !box.Inside(DrawnBox(*holder)))
        Fail(name + " crosses the edge of " + holder->gameObject->name);
    }
    // A word never runs into a picture beside it (a quest's title into its reward's icon): every
    // picture drawn over the text's holder that partly covers the text, and does not hold it, is
    // named. What is drawn before the holder is hidden by it where the text is; a glow is light.
    for (const auto& [part, box] : parts) {
      // A turned part's box is wider than the part (the wheel's segments): only upright ones.
      if (part->GetComponent<UI::Text>() == nullptr || !Upright(part)) continue;
      const UI::Image* holder = Holder(part, box);
      for (UI::Image* image : root->GetComponentsInChildren<UI::Image>()) {
        if (image->sprite() == nullptr || image->color().a <= 0.05f || image->gameObject == part) continue;
        if (image->gameObject->name == "Glow" || image->gameObject->name == "Rays") continue;
        if (Under(part->transform, image->transform) || Under(image->transform, part->transform)) continue;
        if (holder != nullptr && DrawnBefore(image->transform, holder->transform)) continue;
        const Box other = DrawnBox(*image);
        const bool holds = box.Inside(other, 0);
        const bool apart =
            box.x1 <= other.x0 + 1 || other.x1 <= box.x0 + 1 || box.y1 <= other.y0 + 1 || other.y1 <= box.y0 + 1;
        if (!holds && !apart && !other.Inside(box, 0))
          Fail(where + " " + PathOf(part) + " runs into " + PathOf(image->gameObject));
      }
    }
    for (UI::Text* text : texts) {
      if (IsShadowCopy(*text)) continue;
      const double ratio = TextContrast(*text, BoxOf(text->rectTransform()), with, without);
      if (ratio >= 0 && ratio < 4.5) {
        char line[64];
        std::snprintf(line, sizeof line, " reads at %.2f : 1", ratio);
        Fail(where + " " + PathOf(text->gameObject) + " \"" + text->text() + "\"" + line);
      }
    }
  }

  void Fail(const std::string& line) { ADD_FAILURE() << Texts::Current() << ", " << shape.name << ": " << line; }

 private:
  EndScreensScene& scene;
  const Shape& shape;
};

// The language the screens are read in for a test, English again after it.
struct LanguageScope {
  explicit LanguageScope(const std::string& code) { EXPECT_TRUE(Texts::Use(code)); }
  ~LanguageScope() { Texts::Use("en"); }
};

// Every shape in English; in the other languages the shapes that bound the layout: the shortest
// phone, the tallest notched one, a tablet, so German's and Russian's long words meet the
// narrowest panels and the smallest scale.
std::vector<Shape> ShapesFor(const std::string& code) {
  std::vector<Shape> all = Shapes();
  if (code == "en") return all;
  std::vector<Shape> some;
  for (const Shape& shape : all)
    if (shape.name == "iPhone 4" || shape.name == "iPhone Xs Max notched" || shape.name == "iPad Pro 12.9")
      some.push_back(shape);
  return some;
}

class ScreenLayoutTest : public testing::TestWithParam<std::string> {};

TEST_P(ScreenLayoutTest, EveryScreenAtEveryDeviceShapeStaysInItsPanelsAndReadsClearly) {
  const std::string code = GetParam();
  LanguageScope language(code);
  const std::string suffix = code == "en" ? "" : "-" + code;
  for (const Shape& shape : ShapesFor(code)) {
    NotchScope notch(shape.top, shape.bottom);
    SceneStart start;
    start.pictures = true;
    start.width = shape.width;
    start.height = shape.height;
    start.beforeLoad = [] { PrivacyStatement::SetAccepted(false); };
    EndScreensScene scene(start);
    Inspector inspect(scene, shape);

    auto* notice = Object::FindObjectOfType<PrivacyStatement>();
    ASSERT_NE(notice, nullptr);
    inspect.Check(notice->gameObject, "PrivacyStatement");
    notice->Postpone();
    inspect.Check(GameObject::Find("GamePlayUI(Clone)"), "GamePlayUI");

    for (const char* name : Stacked) {
      MonoFrame* frame = nullptr;
      if (std::string_view(name) == "WinUI") {
        // The win screen as a win opens it: its stars lit, the word for them, the meter filled.
        scene.WinTheFirstLevel();
        frame = scene.Top<WinUI>();
      } else {
        frame = scene.Stack()->Show(std::string_view(name));
      }
      ASSERT_NE(frame, nullptr) << name;
      // The win screen's lower slot shows the wheel or an advert by a draw: the wheel here, the
      // advert in a second look.
      WinAds* slot = frame->gameObject->GetComponentInChildren<WinAds>();
      if (slot != nullptr) slot->Choose(WinAds::NativeDrawMax + 1);
      inspect.Check(frame->gameObject, name);
      scene.SavePng("layout-" + std::string(name) + "-" + shape.name + suffix + ".png");
      if (slot != nullptr) {
        slot->Choose(0);
        inspect.Check(frame->gameObject, std::string(name) + " with its advert");
        scene.SavePng("layout-" + std::string(name) + "-advert-" + shape.name + suffix + ".png");
      }
      scene.Stack()->DismissAllFrames();
      scene.Settle(2);
    }

    // The opening scene, as Home on the pause screen opens it.
    Engine::Current().LoadScene(HomeUI::SceneIndex);
    scene.Settle(3);
    HomeUI* home = HomeUI::TryInstance();
    ASSERT_NE(home, nullptr);
    inspect.Check(home->gameObject, "HomeUI");
    scene.SavePng("layout-HomeUI-" + shape.name + suffix + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ScreenLayoutTest,
                         testing::Values("en", "es", "pt-BR", "fr", "de", "it", "ru", "tr"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::erase(name, '-');  // a test name holds letters and digits only
                           return name;
                         });

}  // namespace
