// The flying-icon canvas: a camera-space canvas over every screen, catching no taps, with the
// flying item (a picture on a canvas of its own and a soft glow trail) as its inactive template.
// The canvas has a camera of its own at a fixed size, so a flight takes the same time on every
// board, however far the board's camera zooms.
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/Collector.h"
#include "screens/ItemCollect.h"

namespace {

using ScreenKit::Place;

const Place ItemPlace{{0.5f, 0.5f}, {0, 0}, {96, 96}};
const Place Trail{{0.5f, 0.5f}, {0, 0}, {150, 150}};
const Color TrailTint = Color::Hex(0xFFE36B, 0.85f);
constexpr float SpeedMin = 8;  // world units per second
constexpr float SpeedMax = 12;
constexpr float FlightViewSize = 5;  // half the screen's height in flight units
constexpr Vector3 FlightCameraAt{0, 0, -10};

}  // namespace

GameObject* EndScreenTemplates::BuildCollector() {
  GameObject* root = GameObject::Create("Collector");
  GameObject* eye = GameObject::Create("FlightCamera", root->transform);
  eye->transform->SetLocalPosition(FlightCameraAt);
  auto* flightCamera = eye->AddComponent<Camera>();
  flightCamera->orthographicSize = FlightViewSize;

  GameObject* layer = GameObject::CreateUI("Flights", root->transform);
  auto* canvas = layer->AddComponent<UI::Canvas>();
  canvas->SetRenderMode(UI::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(flightCamera);
  canvas->SetSortingOrder(CollectorOrder);
  ScreenKit::Scaler(layer);
  auto* collector = layer->AddComponent<Collector>();

  GameObject* item = ScreenKit::Node("Item", layer->transform, ItemPlace);
  item->SetActive(false);
  auto* flying = item->AddComponent<ItemCollect>();
  flying->canvas = item->AddComponent<UI::Canvas>();
  flying->moveSpeedMin = SpeedMin;
  flying->moveSpeedMax = SpeedMax;
  flying->iconDefault = ScreenKit::Art("UI/Star");

  UI::Image* trail = ScreenKit::Picture("Effect", item->transform, "FX/Glow", Trail, TrailTint);
  trail->raycastTarget = false;
  flying->effect = trail->gameObject;
  auto* picture = item->AddComponent<UI::Image>();
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  flying->image = picture;
  collector->itemTemplate = item;
  return root;
}
