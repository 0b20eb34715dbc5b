// Every screen drawn by the real headless renderer at 540 x 960 and saved as a PNG to look at,
// each checked for what a player must be able to see: every label of the screen drawn, and a
// region or two (the clock bar, the veil over the board).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScreenScene.h"
#include "core/EventDispatcher.h"
#include "persistence/Settings.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "screen_stack/DemoUI.h"
#include "screens/NotificationPopup.h"
#include "screens/SettingUI.h"
#include "screens/Texts.h"
#include "screens/YesNoPopup.h"
#include "support/Pixels.h"

namespace {

using namespace screens_test;

// The TESSERA_PNG_DIR environment variable, when set, takes the place of the folder built in as
// TESSERA_TEST_OUTPUT. The folder is created here with any missing parents, so a caller can write
// to the returned path at once.
std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("TESSERA_PNG_DIR");
  const std::string folder = dir != nullptr ? dir : TESSERA_TEST_OUTPUT;
  fs::create_directories(folder);
  return folder + "/" + name + ".png";
}

Color Mean(const Image& frame, float x, float y, float w, float h) { return pixels::Mean(frame, {x, y, w, h}); }

const GameObject* Root(const Component* screen) { return screen != nullptr ? screen->gameObject : nullptr; }

class ScreenPictures : public ::testing::Test {
 protected:
  ScreenPictures() : scene(SceneOptions{.backend = true, .faces = true}) {}
  void SetUp() override {
    ASSERT_NE(scene.harness.backend(), nullptr);
    // The game's backdrop, as the main scene lays it under every overlay.
    GameObject* back = GameObject::CreateUI("Backdrop");
    back->AddComponent<UI::Canvas>()->SetSortingOrder(0);
    back->AddComponent<UI::CanvasScaler>();
    auto* picture = ScreenKitFill(back);
    picture->SetSprite(scene.harness.backend()->Sprites().TryFind("UI/Background"));
  }
  static UI::Image* ScreenKitFill(GameObject* parent) {
    GameObject* go = GameObject::CreateUI("Picture", parent->transform);
    go->transform->AsRect()->SetAnchors({0, 0}, {1, 1});
    return go->AddComponent<UI::Image>();
  }
  // The picture once pop-ins and fades are over, saved to look at; every label of the screen
  // shown (root) must be drawn in it.
  Image Capture(const std::string& name, const GameObject* root) {
    scene.harness.StepSeconds(0.6);
    EXPECT_TRUE(scene.harness.backend()->SavePng(OutputPath(name)));
    Image frame = scene.harness.backend()->Renderer().ReadPixels();
    EXPECT_TRUE(pixels::ShowsItsLabels(scene.harness, root)) << name;
    return frame;
  }

  ScreenScene scene;
};

TEST_F(ScreenPictures, GameplayOverlay) {
  Zelto::Settings::SetCurrentLevel(11);
  Zelto::Settings::SetShuffle(0);
  Zelto::Settings::SetRevert(12);
  GameObject* overlay = scene.Place("GamePlayUI/GamePlayUI");
  scene.harness.Step();
  EventDispatcher::Instance().Dispatch(EventKey::TIME_CHANGED, Payload(0.62f));
  const Image frame = Capture("screens_gameplay", overlay);
  // The clock bar's filled part differs from its empty part.
  const Color filled = Mean(frame, 200, 840, 30, 8);
  const Color empty = Mean(frame, 390, 840, 20, 8);
  EXPECT_GT(std::abs(filled.r - empty.r) + std::abs(filled.g - empty.g) + std::abs(filled.b - empty.b), 0.25f);
}

TEST_F(ScreenPictures, HowToPlay) { Capture("screens_demo", Root(scene.stack->Show<DemoUI>())); }

TEST_F(ScreenPictures, AdsNotLoadPopupOverTheGameplay) {
  scene.Place("GamePlayUI/GamePlayUI");
  scene.harness.Step();
  YesNoPopup* popup = nullptr;
  scene.stack->Show<YesNoPopup>(popup);
  ASSERT_NE(popup, nullptr);
  popup->SetContent(Texts::Get(Texts::Ok), std::nullopt, Texts::Get(Texts::NoVideo), nullptr, nullptr);
  const Image frame = Capture("screens_ads_not_load", popup->gameObject);
  const Color veil = Mean(frame, 20, 300, 40, 40);
  EXPECT_LT(veil.r + veil.g + veil.b, 1.2f) << "the board behind is dimmed";
}

TEST_F(ScreenPictures, Settings) { Capture("screens_settings", Root(scene.stack->Show<SettingUI>())); }

TEST_F(ScreenPictures, Notification) {
  NotificationPopup* popup = scene.stack->Show<NotificationPopup>();
  ASSERT_NE(popup, nullptr);
  popup->UpdateUI("REWARD", "You got 3 hints for coming back today!");
  Capture("screens_notification", popup->gameObject);
}

TEST_F(ScreenPictures, LoadingCover) { Capture("screens_loading", scene.Place("WaitUI/WaitUI")); }

}  // namespace
