// The developer's layer. The decorations' canvas keeps one unit per screen pixel, as the device's
// insets are pixels; the log's canvas scales with the screen like the game's own screens. The
// frame-time overlay starts switched off (it draws every frame while on).
#include "scenes/DeviceTemplates.h"

#include "device/DeveloperKeys.h"
#include "device/FPSDisplay.h"
#include "device/IDebug.h"
#include "device/Screenshoter.h"
#include "device/iPhoneX.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenKit.h"

namespace {

constexpr Color Notch{0, 0, 0, 1};
constexpr Color Indicator{1, 1, 1, 0.85f};
constexpr float IndicatorHeight = 10;         // pixels
constexpr float IndicatorWidthShare = 0.36f;  // of the screen's width
constexpr Color LogBack{0.02f, 0.02f, 0.06f, 0.78f};
constexpr Color LogInk{0.85f, 1, 0.85f, 1};
constexpr float LogShare = 0.42f;  // of the screen's height, from the bottom
constexpr int LogFontSize = 15;    // canvas units
constexpr float LogInset = 8;

GameObject* Stretch(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rt = go->transform->AsRect();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, 0});
  return go;
}

void BuildDecorations(Transform* parent) {
  GameObject* frame = GameObject::CreateUI("DeviceFrame", parent);
  frame->AddComponent<UI::Canvas>()->SetSortingOrder(DeviceTemplates::DecorationOrder);
  auto* scaler = frame->AddComponent<UI::CanvasScaler>();
  scaler->uiScaleMode = UI::CanvasScaler::ScaleMode::ConstantPixelSize;
  auto* decorations = frame->AddComponent<iPhoneX>();

  GameObject* notch = Stretch("Notch", frame->transform, {0, 1}, {1, 1});
  RectTransform* band = notch->transform->AsRect();
  band->SetPivot({0.5f, 1});
  band->SetSizeDelta({0, 0});
  auto* black = notch->AddComponent<UI::Image>();
  black->SetColor(Notch);
  black->raycastTarget = false;
  decorations->top = band;

  const float half = IndicatorWidthShare / 2;
  GameObject* indicator = Stretch("HomeIndicator", frame->transform, {0.5f - half, 0}, {0.5f + half, 0});
  RectTransform* bar = indicator->transform->AsRect();
  bar->SetSizeDelta({0, IndicatorHeight});
  auto* pill = indicator->AddComponent<UI::Image>();
  pill->SetColor(Indicator);
  pill->raycastTarget = false;
  decorations->bottom = bar;
}

IDebug* BuildLog(Transform* parent) {
  GameObject* canvas = GameObject::CreateUI("DebugLog", parent);
  canvas->AddComponent<UI::Canvas>()->SetSortingOrder(DeviceTemplates::LogOrder);
  ScreenKit::Scaler(canvas);
  auto* debug = canvas->AddComponent<IDebug>();

  GameObject* panel = Stretch("Panel", canvas->transform, {0, 0}, {1, LogShare});
  auto* back = panel->AddComponent<UI::Image>();
  back->SetColor(LogBack);
  back->raycastTarget = false;
  panel->AddComponent<UI::RectMask2D>();
  GameObject* textObject = Stretch("Log", panel->transform, {0, 0}, {1, 1});
  textObject->transform->AsRect()->SetOffsetMin({LogInset, LogInset});
  textObject->transform->AsRect()->SetOffsetMax({-LogInset, -LogInset});
  auto* text = textObject->AddComponent<UI::Text>();
  text->SetFontSize(LogFontSize);
  text->SetAlignment(TextAnchor::LowerLeft);
  text->SetWrap(true);
  text->SetColor(LogInk);
  text->raycastTarget = false;
  debug->log = text;
  debug->panel = panel;
  panel->SetActive(false);
  return debug;
}

}  // namespace

namespace DeviceTemplates {

GameObject* BuildDeviceTools() {
  GameObject* root = GameObject::Create("DeviceTools");
  BuildDecorations(root->transform);
  IDebug* debug = BuildLog(root->transform);

  auto* overlay = GameObject::Create("FPSDisplay", root->transform)->AddComponent<FPSDisplay>();
  overlay->SetEnabled(false);
  auto* keys = root->AddComponent<DeveloperKeys>();
  keys->frameTime = overlay;
  keys->log = debug;
  root->AddComponent<Screenshoter>();
  return root;
}

void Register() { Resources::RegisterTemplate(ToolsPath, BuildDeviceTools); }

}  // namespace DeviceTemplates
