// The UI components on a real engine: layout inside canvases scaled to the screen, taps reaching
// buttons and hidden from the board, scroll lists dragged and thrown, best-fit labels, and a
// headless picture of a small screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CachedPicture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/TestHarness.h"

namespace {

using UI::Button;
using UI::Canvas;
using UI::CanvasScaler;
using UI::EventSystem;
using UI::GraphicRaycaster;
using UI::Image;
using UI::MovementType;
using UI::RectLayout;
using UI::RectMask2D;
using UI::ScrollRect;
using UI::Text;

TestHarness::Options RecordOptions(int width = 540, int height = 960) {
  TestHarness::Options o;
  o.width = width;
  o.height = height;
  o.recordDraws = true;
  return o;
}

void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-3) << what << " " << actual;
  EXPECT_NEAR(expected.y, actual.y, 1e-3) << what << " " << actual;
  EXPECT_NEAR(expected.width, actual.width, 1e-3) << what << " " << actual;
  EXPECT_NEAR(expected.height, actual.height, 1e-3) << what << " " << actual;
}

RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size) {
  RectTransform* rt = go->transform->AsRect();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// A canvas scaled from 540 x 960 with a raycaster, and an event system, on a test engine.
struct UiScene {
  TestHarness harness;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;

  explicit UiScene(TestHarness::Options options = RecordOptions()) : harness(options) { Build(); }
  explicit UiScene(std::unique_ptr<IBackend> backend) : harness(std::move(backend), TestHarness::Options{}) { Build(); }

  void Build() {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = GameObject::CreateUI("Canvas");
    canvas = root->AddComponent<Canvas>();
    scaler = root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
  }
  Transform* Root() const { return canvas->transform; }
  Image* Box(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
             Vector2 size, Color color) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Place(go, anchorMin, anchorMax, pivot, position, size);
    Image* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }
  // The screen rectangle of the plain box drawn in this colour in the last frame.
  Rect DrawnBox(Color color) {
    for (const auto& call : harness.recorder()->calls) {
      if (call.kind == RecordingRenderer::Call::Kind::Rect && call.color == color) {
        const auto& c = call.quad.corners;
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
      }
    }
    ADD_FAILURE() << "no box drawn in " << color;
    return {};
  }
};

TEST(RectTransformLayout, PlacesByAnchorsPivotPositionAndSize) {
  // One table for the layout rule and for the engine's RectTransform, which must agree with it.
  // The parent is 400 x 200 around its centre pivot, as a parent's local rectangle is.
  TestHarness harness;
  GameObject* parent = GameObject::CreateUI("Parent");
  parent->transform->AsRect()->SetSizeDelta({400, 200});
  const Rect parentRect{-200, -100, 400, 200};
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
  };
  // clang-format off
  const Case cases[] = {
      //  what                    anchorMin   anchorMax   pivot       position    sizeDelta   expected rect
      {"centred box",            {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0},     {100, 50},  {-50, -25, 100, 50}},
      {"bottom-left corner",     {0, 0},     {0, 0},     {0, 0},     {10, 20},   {100, 50},  {-190, -80, 100, 50}},
      {"top-right corner",       {1, 1},     {1, 1},     {1, 1},     {-10, -10}, {50, 50},   {140, 40, 50, 50}},
      {"centre anchor, pivot 0", {.5f, .5f}, {.5f, .5f}, {0, 0},     {0, 0},     {100, 50},  {0, 0, 100, 50}},
      {"full stretch",           {0, 0},     {1, 1},     {.5f, .5f}, {0, 0},     {0, 0},     {-200, -100, 400, 200}},
      {"stretch with margins",   {0, 0},     {1, 1},     {.5f, .5f}, {0, 0},     {-20, -40}, {-190, -80, 380, 160}},
      {"top bar",                {0, 1},     {1, 1},     {.5f, 1},   {0, 0},     {0, 80},    {-200, 20, 400, 80}},
      {"stretch, pivot top-left",{0, 0},     {1, 1},     {0, 1},     {10, -10},  {-20, -20}, {-190, -90, 380, 180}},
      {"right half",             {.5f, 0},   {1, 1},     {.5f, .5f}, {0, 0},     {0, 0},     {0, -100, 200, 200}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RectLayout layout;
    layout.anchorMin = c.anchorMin;
    layout.anchorMax = c.anchorMax;
    layout.pivot = c.pivot;
    layout.anchoredPosition = c.anchoredPosition;
    layout.sizeDelta = c.sizeDelta;
    ExpectRect(c.expected, layout.Place(parentRect), c.what);

    // The two offsets describe the same rectangle: rebuilding from them gives it back.
    RectLayout rebuilt;
    rebuilt.anchorMin = c.anchorMin;
    rebuilt.anchorMax = c.anchorMax;
    rebuilt.pivot = c.pivot;
    rebuilt.SetOffsetMin(layout.OffsetMin());
    rebuilt.SetOffsetMax(layout.OffsetMax());
    ExpectRect(c.expected, rebuilt.Place(parentRect), std::string(c.what) + " from offsets");

    GameObject* child = GameObject::CreateUI(c.what, parent->transform);
    RectTransform* rt = Place(child, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    const Rect local = rt->rect();
    const Vector3 at = rt->LocalPosition();
    ExpectRect(c.expected, {at.x + local.x, at.y + local.y, local.width, local.height},
               std::string(c.what) + " as a RectTransform");
  }
  // A stretched child follows its parent's new size.
  RectTransform* bar = parent->transform->Find("top bar")->AsRect();
  parent->transform->AsRect()->SetSizeDelta({300, 100});
  EXPECT_NEAR(bar->rect().width, 300, 1e-4);
  EXPECT_NEAR(bar->LocalPosition().y, 50, 1e-4);
}

TEST(CanvasLayout, ScalesTheReferenceLayoutToTwoWindowSizes) {
  // A full-screen backdrop, a 100 x 50 badge 20 units in from the top-right corner and a
  // bottom bar 80 units tall: the same layout at the reference size and at twice that size.
  for (const int factor : {1, 2}) {
    UiScene ui(RecordOptions(540 * factor, 960 * factor));
    const Color backdrop{0.1f, 0.1f, 0.2f}, badge{1, 0, 0}, bar{0, 1, 0};
    ui.Box("Backdrop", ui.Root(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, backdrop);
    ui.Box("Badge", ui.Root(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}, badge);
    ui.Box("Bar", ui.Root(), {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 80}, bar);
    ui.harness.Step();
    const float f = static_cast<float>(factor);
    EXPECT_NEAR(ui.canvas->scaleFactor(), f, 1e-5);
    ExpectRect({0, 0, 540 * f, 960 * f}, ui.DrawnBox(backdrop), "backdrop");
    ExpectRect({420 * f, 890 * f, 100 * f, 50 * f}, ui.DrawnBox(badge), "badge");
    ExpectRect({0, 0, 540 * f, 80 * f}, ui.DrawnBox(bar), "bar");

    // A window made wider keeps the height's scale (match 0.5 on a log scale) and stretches
    // what is anchored to both sides.
    ui.harness.engine().SetScreenSize(1080 * factor, 960 * factor);
    ui.harness.recorder()->screen = {1080 * f, 960 * f};
    ui.harness.Step();
    const float wide = std::sqrt(2.0f) * f;
    EXPECT_NEAR(ui.canvas->scaleFactor(), wide, 1e-4);
    ExpectRect({0, 0, 1080 * f, 80 * wide}, ui.DrawnBox(bar), "bar on the wide window");
    ExpectRect({1080 * f - 120 * wide, 960 * f - 70 * wide, 100 * wide, 50 * wide}, ui.DrawnBox(badge),
               "badge on the wide window");
  }
}

TEST(CanvasLayout, ACameraCanvasCoversTheCameraView) {
  // The flying stars and coins move UI items in world units, so a camera canvas places its
  // objects in the world the camera shows: 960 canvas units span the camera's 10 world units.
  UiScene ui;
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform->SetPosition({3, 1, -10});
  Camera* camera = eye->AddComponent<Camera>();
  ui.canvas->SetRenderMode(UI::RenderMode::ScreenSpaceCamera);
  const Color badge{1, 0, 0};
  Image* image = ui.Box("Badge", ui.Root(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 240}, {96, 96}, badge);
  ui.harness.Step();
  const Vector3 world = image->transform->Position();
  EXPECT_NEAR(world.x, 3, 1e-4);
  EXPECT_NEAR(world.y, 1 + 2.5f, 1e-4);
  ExpectRect({222, 672, 96, 96}, ui.DrawnBox(badge), "badge on screen");
  EXPECT_TRUE(EventSystem::current()->RaycastTop({270, 720}).isValid());

  // The camera zooms out (a larger board): the canvas still fills the screen, its items keep
  // their screen place and grow in world units.
  camera->orthographicSize = 10;
  ui.harness.Step();
  EXPECT_NEAR(image->transform->Position().y, 1 + 5, 1e-4);
  ExpectRect({222, 672, 96, 96}, ui.DrawnBox(badge), "badge after the zoom");
}

TEST(Graphic, FadesAndColourTweensDriveUiGraphics) {
  // The closing screens fade their backdrop out; a label can fade with it.
  UiScene ui;
  Image* backdrop = ui.Box("Backdrop", ui.Root(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, Color(0, 0, 0, 0.6f));
  GameObject* labelObject = GameObject::CreateUI("Label", ui.Root());
  Text* label = labelObject->AddComponent<Text>();
  label->SetText("Paused");
  bool done = false;
  DOFade(backdrop, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  DOColor(label, Color(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
  ui.harness.Step(15);
  EXPECT_NEAR(backdrop->color().a, 0.3f, 0.03f);
  EXPECT_NEAR(label->color().g, 0.5f, 0.05f);
  ui.harness.Step(15);
  EXPECT_TRUE(done);
  EXPECT_EQ(backdrop->color(), Color(0, 0, 0, 0));
  EXPECT_EQ(label->color(), Color(1, 0, 0, 1));
  for (const auto& call : ui.harness.recorder()->calls)
    EXPECT_NE(call.kind, RecordingRenderer::Call::Kind::Rect) << "a fully faded box is not drawn";
}

// Stands in for the board's touch handler: late in each frame it notes, per touch, whether the
// UI says the finger is over it.
class BoardProbe : public Component {
 public:
  std::vector<std::string> seen;  // "finger phase over-ui" per touch per frame

 protected:
  void LateUpdate() override {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.phase != TouchPhase::Ended) continue;
      const EventSystem* events = EventSystem::current();
      const bool overUI = events != nullptr && events->IsPointerOverGameObject(t.fingerId);
      EXPECT_EQ(overUI, Input::IsPointerOverUI(t.fingerId)) << "the engine's answer is the event system's";
      std::string what = std::to_string(t.fingerId) + (overUI ? " ended over UI" : " ended on board");
      if (!overUI) {
        // As the touch handler does: the world point under the finger, then the tile collider there.
        const Vector3 world = Camera::main()->ScreenToWorldPoint({t.position.x, t.position.y, 10});
        if (Physics2D::OverlapPoint({world.x, world.y}) != nullptr) what += ", tile taken";
      }
      seen.push_back(what);
    }
  }
};

TEST(Image, AFillThatMovesNoPixelAsksForNoDrawingAndWakesTheLoopAtTheNextPixel) {
  UiScene scene;
  const Color barColor{0.2f, 0.8f, 0.3f, 1};
  Image* bar = scene.Box("Bar", scene.Root(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 20}, barColor);
  float fill = 0.5f;
  bar->SetFillAmount(fill);
  scene.harness.Step(3);
  EXPECT_NEAR(scene.DrawnBox(barColor).width, 150, 1e-3);

  // A clock bar losing 1/6000 of its width a frame: 300 pixels wide, so one pixel every 20 frames.
  Engine& engine = scene.harness.engine();
  const int draws = engine.DrawCount();
  for (int frame = 0; frame < 60; ++frame) {
    fill -= 1.0f / 6000;
    bar->SetFillAmount(fill);
    scene.harness.Step();
  }
  EXPECT_EQ(engine.DrawCount() - draws, 3) << "only the frames in which the bar crosses a pixel are drawn";
  EXPECT_NEAR(scene.DrawnBox(barColor).width, 147, 1e-3) << "the fill is drawn to whole pixels";

  // Steady at 0.01 of the width a second, it asks to be woken when it next crosses a pixel.
  fill -= 1.0f / 6000;
  bar->SetFillAmount(fill);
  scene.harness.Step(3);
  const double edge = (std::lround(fill * 300) - 0.5) / 300;
  // Asked when the fill was set, in the frame before these three; a millisecond past the edge.
  const double due = (fill - edge) / 0.01 - 3.0 / 60 + 0.001;
  EXPECT_NEAR(engine.IdleSeconds(), due, 2e-3);
  EXPECT_GT(engine.IdleSeconds(), 0);
}

TEST(EventSystem, ATapOnAButtonReachesOnlyTheButtonNotTheBoardBelow) {
  UiScene ui;
  Image* panel = ui.Box("Panel", ui.Root(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 200}, Color::gray);
  Image* face = ui.Box("Button", panel->transform, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {160, 60}, Color::white);
  Button* button = face->gameObject->AddComponent<Button>();
  GameObject* label = GameObject::CreateUI("Label", face->transform);
  label->AddComponent<Text>()->SetText("OK");
  // Decoration on a canvas without a raycaster, drawn on top: it must not swallow taps.
  GameObject* effects = GameObject::CreateUI("Effects");
  effects->AddComponent<Canvas>()->SetSortingOrder(100);
  ui.Box("Sparkle", effects->transform, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {540, 960}, Color::yellow);
  // The board under it all: a main camera and a tile collider covering the whole view.
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform->SetPosition({0, 0, -10});
  eye->AddComponent<Camera>();
  GameObject::Create("Tile")->AddComponent<BoxCollider2D>()->size = {20, 20};
  BoardProbe* board = GameObject::Create("Board")->AddComponent<BoardProbe>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  ui.harness.Step();
  ui.harness.Press({270, 480}, 1);  // on the label, inside the button
  ui.harness.Step();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(face->DrawColor(), button->colors.pressedColor);
  ui.harness.Release({270, 480}, 1);
  ui.harness.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  ui.harness.Tap({270, 560}, 2);  // on the panel, beside the button: over UI, no click
  ui.harness.Tap({270, 100}, 3);  // on nothing but the effects canvas: the board's
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(board->seen,
            (std::vector<std::string>{"1 ended over UI", "2 ended over UI", "3 ended on board, tile taken"}));

  // Pressed on the button but lifted off it: no click. Not interactable: no click, still UI.
  ui.harness.Press({270, 480}, 4);
  ui.harness.Step();
  ui.harness.Move({270, 300}, 4);
  ui.harness.Step();
  EXPECT_FALSE(button->IsPressed());
  ui.harness.Release({270, 300}, 4);
  ui.harness.Step();
  button->SetInteractable(false);
  ui.harness.Tap({270, 480}, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(board->seen.back(), "5 ended over UI");
  EXPECT_EQ(face->DrawColor(), button->colors.disabledColor);

  // The mouse is finger 0 and also the pointer asked about with -1.
  button->SetInteractable(true);
  ui.harness.Tap({270, 480}, 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(-1));

  // With the mouse kept apart from the touches, its own button clicks.
  Input::simulateMouseWithTouches = false;
  ui.harness.Tap({270, 480}, 0);
  EXPECT_EQ(clicks, 3);
  Input::simulateMouseWithTouches = true;

  // A click that switches the event system off (a scene going away) ends the pass cleanly; a
  // finger held meanwhile is let go without a click.
  GameObject* events = EventSystem::current()->gameObject;
  button->onClick.AddListener([&] { events->SetActive(false); });
  ui.harness.Press({270, 480}, 7);
  ui.harness.Step();
  ui.harness.Release({270, 480}, 7);
  ui.harness.Step();
  EXPECT_EQ(clicks, 4);
  EXPECT_EQ(EventSystem::current(), nullptr);
  EXPECT_FALSE(button->IsPressed());
}

// An image that counts the hit tests made against it.
class CountingImage final : public Image {
 public:
  mutable int casts = 0;
  bool Raycast(Vector2 screen, const Canvas& on) const override {
    ++casts;
    return Image::Raycast(screen, on);
  }
};

// A still mouse over a still UI is not raycast frame after frame; a move of the mouse, or of the
// UI under it, is seen in the next frame.
TEST(EventSystem, AStillMouseOverAStillInterfaceIsNotRaycastAgain) {
  UiScene ui;
  GameObject* go = GameObject::CreateUI("Box", ui.Root());
  RectTransform* rect = Place(go, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
  auto* box = go->AddComponent<CountingImage>();
  Input::SetMousePosition({270, 480});
  ui.harness.Step(3);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(-1));
  const int casts = box->casts;
  ui.harness.Step(30);
  EXPECT_EQ(box->casts, casts) << "nothing moved: no hit test";

  // Columns: what changes, then whether the pointer is over the box in the next frames.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool over;
  };
  const Case cases[] = {
      {"the mouse leaves",
       [] {
         Input::SetMousePosition({20, 20});
       },
       false},
      {"the box comes under the still mouse",
       [&] {
         rect->SetAnchoredPosition({-250, -460});
       },
       true},
      {"the box is hidden", [&] { go->SetActive(false); }, false},
      {"and shown again", [&] { go->SetActive(true); }, true},
      {"it stops catching pointers", [&] { box->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    c.change();
    ui.harness.Step(2);
    EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(-1), c.over) << c.what;
  }
}

// On a renderer without pictures (this recording one, a GPU's) a turned button with a cached
// picture draws its layers as before, each frame, and the turned object is left as it is.
TEST(CachedPicture, WithoutPicturesATurnedObjectDrawsItsLayers) {
  UiScene ui;
  Image* face = ui.Box("Button", ui.Root(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {160, 60}, Color::white);
  ui.Box("Badge", face->transform, {1, 1}, {1, 1}, {.5f, .5f}, {0, 0}, {20, 20}, Color::red);
  auto* picture = face->gameObject->AddComponent<UI::CachedPicture>();
  for (const float degrees : {15.0f, 340.0f}) {
    face->transform->SetLocalRotationZ(degrees);
    ui.harness.Step();
    EXPECT_EQ(ui.harness.recorder()->calls.size(), 2u) << degrees;
    EXPECT_EQ(face->transform->LocalRotationZ(), degrees);
  }
  EXPECT_FALSE(picture->HasPicture());
  EXPECT_EQ(picture->Builds(), 0);
}

// The first component of type T found by dynamic_cast: what a lookup must answer.
template <class T>
T* ByCast(const GameObject* go) {
  for (const auto& c : go->Components())
    if (auto* hit = dynamic_cast<T*>(c.get())) return hit;
  return nullptr;
}

// The engine's own types are found by a kind bit, not a dynamic_cast: each lookup answers the
// component of that type, a base type finds its subclasses, and a subclass never answers a
// sibling that only shares its base's bit (an Image is not the Text before it). Clones keep
// their kinds.
TEST(ComponentLookup, KindTaggedTypesAnswerWhatDynamicCastWould) {
  UiScene ui;
  GameObject* go = GameObject::CreateUI("Mixed", ui.Root());
  go->AddComponent<RectMask2D>();
  Text* text = go->AddComponent<Text>();
  Image* image = go->AddComponent<Image>();
  GameObject* copy = Object::Instantiate(go, ui.Root());
  for (const GameObject* each : {go, copy}) {
    const std::string name = each == go ? "original" : "clone";
    EXPECT_NE(each->GetComponent<Image>(), nullptr) << name;
    EXPECT_EQ(each->GetComponent<Image>(), ByCast<Image>(each)) << name;
    EXPECT_EQ(each->GetComponent<Text>(), ByCast<Text>(each)) << name;
    EXPECT_EQ(each->GetComponent<UI::Graphic>(), ByCast<UI::Graphic>(each)) << name;
    EXPECT_EQ(each->GetComponent<RectMask2D>(), ByCast<RectMask2D>(each)) << name;
    EXPECT_NE(each->GetComponent<RectMask2D>(), nullptr) << name;
    EXPECT_EQ(each->GetComponent<Canvas>(), nullptr) << name;
    EXPECT_EQ(each->GetComponentInParent<Canvas>(), ui.canvas) << name;
  }
  EXPECT_EQ(go->GetComponent<Image>(), image);
  EXPECT_EQ(go->GetComponent<UI::Graphic>(), text) << "the first graphic";
  EXPECT_EQ(text->canvas(), ui.canvas);
}

// A screen with one public operation, as scenes bind buttons to them.
class CountingScreen : public Component {
 public:
  int closes = 0;
  void OnCloseButtonClicked() { ++closes; }
};

TEST(Button, AClonedScreenKeepsItsBindingsToItsOwnParts) {
  UiScene ui;
  GameObject* screen = GameObject::CreateUI("Screen", ui.Root());
  Place(screen, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  CountingScreen* original = screen->AddComponent<CountingScreen>();
  Image* face =
      ui.Box("Close", screen->transform, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 200}, {100, 100}, Color::red);
  Button* close = face->gameObject->AddComponent<Button>();
  close->onClick.AddListener(original, &CountingScreen::OnCloseButtonClicked);
  int plain = 0;
  close->onClick.AddListener([&] { ++plain; });

  GameObject* copy = Object::Instantiate(screen, ui.Root());
  copy->transform->Find("Close")->AsRect()->SetAnchoredPosition({0, -200});
  auto* cloned = copy->GetComponent<CountingScreen>();
  ui.harness.Step();
  ui.harness.Tap({270, 280});  // the clone's close button, 200 below the centre
  EXPECT_EQ(cloned->closes, 1);
  EXPECT_EQ(original->closes, 0);
  EXPECT_EQ(plain, 0) << "plain callbacks stay with the button they were added to";
  ui.harness.Tap({270, 680});  // the original's
  EXPECT_EQ(original->closes, 1);
  EXPECT_EQ(plain, 1);

  // A listener whose component is destroyed is dropped, never called on freed memory.
  GameObject* other = GameObject::Create("Other");
  close->onClick.AddListener(other->AddComponent<CountingScreen>(), &CountingScreen::OnCloseButtonClicked);
  Object::Destroy(other);
  ui.harness.Step();
  close->Press();
  EXPECT_EQ(original->closes, 2);
  EXPECT_EQ(close->onClick.ListenerCount(), 2);
}

// A level list: a viewport 300 units tall clipping a content 1000 tall whose top edge sits at
// the viewport's top at position 0; a button on the first row.
struct ListScene : UiScene {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* row = nullptr;
  std::vector<Vector2> changes;

  ListScene() {
    Image* view = Box("Viewport", Root(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300}, Color::gray);
    view->gameObject->AddComponent<RectMask2D>();
    scroll = view->gameObject->AddComponent<ScrollRect>();
    content =
        Box("Content", view->transform, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 1000}, Color::clear)->rectTransform();
    scroll->content = content;
    scroll->horizontal = false;
    row = Box("Row0", content, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100}, Color::white)
              ->gameObject->AddComponent<Button>();
    scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
  }
  // A drag of dy pixels (upwards) over n frames from the middle of the viewport, then the lift.
  void Drag(float dy, int frames, int finger = 1) {
    harness.Press({270, 600}, finger);
    harness.Step();
    for (int f = 1; f <= frames; ++f) {
      harness.Move({270, 600 + dy * f / frames}, finger);
      harness.Step();
    }
    harness.Release({270, 600 + dy}, finger);
    harness.Step();
  }
};

TEST(ScrollRect, AThrownListCoastsAndSettlesWithinItsRange) {
  ListScene list;
  int clicks = 0;
  list.row->onClick.AddListener([&] { ++clicks; });
  list.harness.Step();
  list.Drag(150, 5);  // 150 px in 5 frames, starting on the first row's button
  EXPECT_EQ(clicks, 0) << "a drag that starts on a button scrolls instead of clicking";
  const float atLift = list.content->AnchoredPosition().y;
  EXPECT_GT(atLift, 100);
  EXPECT_GT(list.scroll->velocity().y, 0);
  int frames = 0;
  while (list.scroll->velocity() != Vector2{} && frames < 600) {
    list.harness.Step();
    ++frames;
  }
  EXPECT_LT(frames, 600) << "the throw settles";
  EXPECT_GT(frames, 10) << "and coasts a while first";
  const float rest = list.content->AnchoredPosition().y;
  EXPECT_GT(rest, atLift + 50) << "inertia carries the list on";
  EXPECT_LE(rest, 700.01f) << "the bottom of the list stays at or below the viewport's bottom";
  ASSERT_FALSE(list.changes.empty());
  EXPECT_NEAR(list.changes.back().y, 1 - rest / 700, 1e-4) << "the last change reports where it rests";
  const size_t changeCount = list.changes.size();
  const int draws = list.harness.engine().DrawCount();
  list.harness.Step(5);
  EXPECT_EQ(list.changes.size(), changeCount) << "a list at rest reports nothing";
  EXPECT_EQ(list.harness.engine().DrawCount(), draws) << "and a still screen is not drawn again";

  // Thrown hard past the end, it springs back to the end; a plain tap on a row still clicks.
  list.Drag(600, 3);
  list.harness.Step(240);
  EXPECT_NEAR(list.content->AnchoredPosition().y, 700, 0.05f);
  list.scroll->SetNormalizedPosition({0, 1});
  list.harness.Step();
  EXPECT_NEAR(list.content->AnchoredPosition().y, 0, 1e-3);
  list.harness.Tap({270, 600}, 2);
  EXPECT_EQ(clicks, 1);

  // Unrestricted without inertia (how the snapping list sets it): it stays where it is left.
  list.scroll->movementType = MovementType::Unrestricted;
  list.scroll->inertia = false;
  list.Drag(-100, 4);
  list.harness.Step(30);
  // The first 25 px step only crosses the drag threshold; the list follows the finger from there.
  EXPECT_NEAR(list.content->AnchoredPosition().y, -75, 1e-3);
}

}  // namespace
