// The stacked screens' canvas: every popup and full screen the stack opens becomes a child of
// this root, above the gameplay overlay and below the loading cover.
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screen_stack/StackUI.h"

GameObject* ScreenTemplates::BuildStackUI() {
  GameObject* root = GameObject::CreateUI("StackUI");
  root->AddComponent<UI::Canvas>()->SetSortingOrder(StackOrder);
  root->AddComponent<UI::CanvasScaler>();
  root->AddComponent<UI::GraphicRaycaster>();
  root->AddComponent<StackUI>();
  return root;
}
