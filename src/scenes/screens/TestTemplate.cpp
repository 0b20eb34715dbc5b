// A test layout: three buttons that fill the booster stocks, for trying the boosters by hand.
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "scenes/screens/ScreenKit.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/RippleButton.h"
#include "screens/Test.h"

namespace {

using ScreenKit::Place;

const Place kHint{{0, 0.5f}, {90, 0}, {150, 56}};
const Place kShuffle{{0.5f, 0.5f}, {0, 0}, {150, 56}};
const Place kRevert{{1, 0.5f}, {-90, 0}, {150, 56}};

}  // namespace

GameObject* ScreenTemplates::BuildTest() {
  GameObject* root = GameObject::CreateUI("Test");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(GamePlayOrder + 1);
  ScreenKit::Scaler(root);
  root->AddComponent<UI::GraphicRaycaster>();
  auto* test = root->AddComponent<Test>();
  ScreenKit::TextButton("AddHint", root->transform, "Button/Orange", "+ HINT", kHint, 24)
      ->onClick.AddListener(test, &Test::AddHint);
  ScreenKit::TextButton("AddShuffle", root->transform, "Button/Blue", "+ SHUFFLE", kShuffle, 24)
      ->onClick.AddListener(test, &Test::AddShuffle);
  ScreenKit::TextButton("AddRevert", root->transform, "Button/Purple", "+ UNDO", kRevert, 24)
      ->onClick.AddListener(test, &Test::AddRevert);
  return root;
}
