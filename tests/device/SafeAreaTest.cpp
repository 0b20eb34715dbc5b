// The safe area on a real canvas: panels anchored at a point and stretched panels, on a desktop
// without a notch and with a simulated notch and home indicator.
#include <gtest/gtest.h>

#include "device/Device.h"
#include "device/SafeArea.h"
#include "device/iPhoneX.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "support/TestHarness.h"

namespace {

// Restores the desktop's answer whatever a test simulated.
struct NotchScope {
  NotchScope(float top, float bottom) { Device::SimulateNotch(top, bottom); }
  ~NotchScope() { Device::SimulateNotch(0, 0); }
};

struct Panel {
  const char* what;
  Vector2 anchorMin;
  Vector2 anchorMax;
};

GameObject* MakeCanvas() {
  GameObject* root = GameObject::CreateUI("Canvas");
  root->AddComponent<UI::Canvas>();
  root->AddComponent<UI::CanvasScaler>();  // 540 x 960 reference: 1080 x 1920 pixels are 2 per unit
  return root;
}

RectTransform* MakePanel(Transform* parent, const Panel& panel) {
  GameObject* go = GameObject::CreateUI(panel.what, parent);
  go->SetActive(false);
  RectTransform* rt = go->transform->AsRect();
  rt->SetAnchors(panel.anchorMin, panel.anchorMax);
  if (panel.anchorMin == panel.anchorMax) {
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({10, panel.anchorMin.y == 0 ? 40.0f : -40.0f});
  } else {
    rt->SetOffsetMin({5, 6});
    rt->SetOffsetMax({-7, -8});
  }
  go->AddComponent<SafeArea>();
  return rt;
}

TEST(SafeAreaTest, MovesPanelsOnlyOnAPhoneWithANotch) {
  TestHarness::Options options;
  options.width = 1080;
  options.height = 1920;
  TestHarness h(options);
  GameObject* canvas = MakeCanvas();

  // A notch of 88 px and a home indicator of 68 px are 44 and 34 canvas units at 2 px per unit.
  // what, anchors, then the anchored position or the two offsets: without a notch, with one.
  struct Case {
    Panel panel;
    Vector2 plain;
    Vector2 plainMax;
    Vector2 notched;
    Vector2 notchedMax;
  };
  const Case cases[] = {
      {{"bottom point", {0.5f, 0}, {0.5f, 0}}, {10, 40}, {}, {10, 74}, {}},
      {{"top point", {0.5f, 1}, {0.5f, 1}}, {10, -40}, {}, {10, -84}, {}},
      {{"stretched", {0, 0}, {1, 1}}, {5, 6}, {-7, -8}, {5, 40}, {-7, -52}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel.what);
    const bool point = c.panel.anchorMin == c.panel.anchorMax;
    auto read = [&](RectTransform* rt, bool max) {
      return point ? rt->AnchoredPosition() : (max ? rt->OffsetMax() : rt->OffsetMin());
    };

    RectTransform* desktop = MakePanel(canvas->transform, c.panel);
    desktop->gameObject->SetActive(true);
    h.Step();
    EXPECT_EQ(read(desktop, false), c.plain);
    EXPECT_EQ(read(desktop, true), point ? c.plain : c.plainMax);

    NotchScope notch(88, 68);
    RectTransform* phone = MakePanel(canvas->transform, c.panel);
    phone->gameObject->SetActive(true);
    h.Step();
    EXPECT_EQ(read(phone, false), c.notched);
    EXPECT_EQ(read(phone, true), point ? c.notched : c.notchedMax);
    // Applying again does not move it twice.
    phone->GetComponent<SafeArea>()->Apply();
    EXPECT_EQ(read(phone, false), c.notched);

    // Once the phone has no notch, Apply puts the first layout back.
    Device::SimulateNotch(0, 0);
    phone->GetComponent<SafeArea>()->Apply();
    EXPECT_EQ(read(phone, false), c.plain);
    EXPECT_EQ(read(phone, true), point ? c.plain : c.plainMax);
  }
}

TEST(SafeAreaTest, FollowsTheScreenSize) {
  TestHarness::Options options;
  options.width = 1080;
  options.height = 1920;
  TestHarness h(options);
  NotchScope notch(88, 0);
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakePanel(canvas->transform, {"stretched", {0, 0}, {1, 1}});
  rt->gameObject->SetActive(true);
  h.Step();
  EXPECT_FLOAT_EQ(rt->OffsetMax().y, -8 - 44);
  // At 540 x 960 a canvas unit is one pixel: the same 88 px notch is 88 units.
  h.engine().SetScreenSize(540, 960);
  h.Step();
  EXPECT_FLOAT_EQ(rt->OffsetMax().y, -8 - 88);
}

TEST(SafeAreaTest, NotchDecorationsShowOnlyWithANotch) {
  TestHarness h;
  auto make = [] {
    GameObject* go = GameObject::CreateUI("Decorations");
    go->SetActive(false);
    auto* deco = go->AddComponent<iPhoneX>();
    GameObject* band = GameObject::CreateUI("Notch", go->transform);
    band->transform->AsRect()->SetAnchors({0, 1}, {1, 1});
    deco->top = band->transform->AsRect();
    GameObject* bar = GameObject::CreateUI("HomeIndicator", go->transform);
    bar->transform->AsRect()->SetAnchors({0.5f, 0}, {0.5f, 0});
    bar->transform->AsRect()->SetSizeDelta({140, 6});
    deco->bottom = bar->transform->AsRect();
    go->SetActive(true);
    return deco;
  };
  iPhoneX* desktop = make();
  EXPECT_FALSE(desktop->gameObject->activeSelf());

  NotchScope notch(60, 30);
  iPhoneX* phone = make();
  EXPECT_TRUE(phone->gameObject->activeSelf());
  EXPECT_FLOAT_EQ(phone->top.Get()->SizeDelta().y, 60);
  EXPECT_FLOAT_EQ(phone->bottom.Get()->AnchoredPosition().y, 15);
}

}  // namespace
