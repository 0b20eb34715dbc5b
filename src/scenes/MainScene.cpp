// The main scene, as a scene file would hold it: the camera and its fitting, the event system,
// the sound channels, the ad centre and the social activation, the play field, the gameplay
// overlay, the screen stack and the loading cover, the developer tools, and the managers in their
// broadcast order.
#include <algorithm>
#include <string>
#include <string_view>

#include "ads/AdsCenter.h"
#include "analytics/GameSocial.h"
#include "audio/AudioSource.h"
#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "board_view/CameraController.h"
#include "board_view/CameraExtra.h"
#include "board_view/GameLoader.h"
#include "board_view/PlayerController.h"
#include "board_view/ScreenAnchor.h"
#include "board_view/SmoothViews.h"
#include "core/Debug.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "flow/UIManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "rewards/DailyRewardOpener.h"
#include "rewards/DailyRewards.h"
#include "rewards/QuestData.h"
#include "rewards/QuestView.h"
#include "rewards/SpinerResource.h"
#include "scenes/DeviceTemplates.h"
#include "scenes/HudCover.h"
#include "scenes/Scenes.h"
#include "scenes/TileTemplates.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/LevelTemplates.h"
#include "scenes/screens/RewardTemplates.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screens/BackKey.h"
#include "screens/HomeUI.h"
#include "screens/StoreNotice.h"
#include "screens/Tooltip.h"
#include "screens/Tutorial.h"

namespace {

// The scene's values, as a scene editor would show them.
constexpr Vector3 CameraPosition{0, 0, -10};               // world units; the board is centred on the origin
constexpr Color CameraBackground{0.13f, 0.16f, 0.30f, 1};  // deep indigo behind the board
constexpr float MusicVolume = 0.5f;
constexpr int InterstitialSeconds = 60;  // the ad centre's interstitial spacing

// A clone of the template at path under the scene's root, or none (one line) when it is missing.
GameObject* Place(std::string_view path) {
  GameObject* source = Resources::LoadTemplate(path);
  if (source == nullptr) return nullptr;
  return Object::Instantiate(source, nullptr);
}

constexpr float BoardGap = 10;  // canvas units kept free between the board and the top bar or the tray

// Keeps the tray above the booster row and the board between the top bar and the tray, on every
// screen shape and inside a phone's safe area.
void FitPlayfield(CameraController* fitting, const TileTemplates::Playfield& field, GameObject* overlay) {
  if (overlay == nullptr || field.smoothViews == nullptr) return;
  const std::string safe = "Safe/";
  Transform* row = overlay->transform->Find(safe + ScreenTemplates::BoosterRowName);
  Transform* clock = overlay->transform->Find(safe + ScreenTemplates::ClockName);
  ScreenAnchor* tray = field.smoothViews->GetComponentInChildren<ScreenAnchor>();
  if (row == nullptr || clock == nullptr || tray == nullptr) {
    Debug::LogError("MainScene: the gameplay overlay has no booster row or clock to fit the board to");
    return;
  }
  tray->clearOf = row->AsRect();
  // The Hint tip points at a button under the tray: its bubble keeps above the tray.
  Handle<ScreenAnchor> trayLine = tray;
  if (auto* tutorial = overlay->GetComponent<Tutorial>())
    tutorial->trayTop = [trayLine] {
      const ScreenAnchor* anchor = trayLine.Get();
      return anchor != nullptr ? anchor->ScreenTop() : Tooltip::NoFloor;
    };
  Handle<RectTransform> bar = clock->AsRect();
  Handle<ScreenAnchor> trayHandle = tray;
  Handle<UI::Canvas> canvas = overlay->GetComponent<UI::Canvas>();
  fitting->playArea = [bar, trayHandle, canvas]() -> Rect {
    const RectTransform* top = bar.Get();
    const ScreenAnchor* below = trayHandle.Get();
    UI::Canvas* layer = canvas.Get();
    if (top == nullptr || below == nullptr || layer == nullptr) return {};
    layer->UpdateRootLayout();
    const float gap = BoardGap * layer->scaleFactor();
    const auto corners = top->GetWorldCorners();  // screen pixels on an overlay canvas
    const float ceiling = std::min(corners[0].y, corners[3].y) - gap;
    const float floor = below->ScreenTop() + gap;
    const float width = static_cast<float>(Engine::Current().ScreenWidth());
    if (ceiling <= floor) return {};
    return {0, floor, width, ceiling - floor};
  };
}

// The music and effect channels with their controller, as every scene has them.
void BuildSound() {
  GameObject* sound = GameObject::Create("SoundController");
  sound->SetActive(false);
  auto* music = sound->AddComponent<AudioSource>();
  music->channel = AudioChannel::Music;
  music->SetVolume(MusicVolume);
  auto* effects = sound->AddComponent<AudioSource>();
  effects->channel = AudioChannel::Effects;
  auto* controller = sound->AddComponent<SoundController>();
  controller->music = music;
  controller->sfx = effects;
  sound->SetActive(true);
}

// The opening scene, where Home on the pause screen leads: the home screen with the level to play,
// the stack for the calendar, the quests and the settings it opens, the flying prizes of a claim,
// the device tools, and Back, which closes a popup there and otherwise does nothing.
void BuildHomeScene() {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform->SetPosition(CameraPosition);
  eye->AddComponent<Camera>()->backgroundColor = CameraBackground;
  GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
  BuildSound();
  Place("HomeUI/HomeUI");
  Place("StackUI/StackUI");
  Place("Collector/Collector");
  Place(DeviceTemplates::ToolsPath);
  GameObject::Create("StoreNotice")->AddComponent<StoreNotice>();
  GameObject::Create("BackKey")->AddComponent<BackKey>();
}

void BuildMainScene() {
  Scenes::Playfield playfield = Scenes::BuildPlayfield();
  GameObject::Create("AdsCenter")->AddComponent<AdsCenter>()->interTimeCount = InterstitialSeconds;
  GameObject::Create("GameSocial")->AddComponent<GameSocial>();
  GameObject::Create("Quests")->AddComponent<QuestTracker>();            // feeds the quests from the game's events
  GameObject::Create("DailyReward")->AddComponent<DailyRewardOpener>();  // the calendar at a day's first start
  Scenes::BuildOverlays(playfield);
  Scenes::WakeManagers(playfield);
}

}  // namespace

Scenes::Playfield Scenes::BuildPlayfield(const PlayfieldOptions& options) {
  Playfield built;
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform->SetPosition(CameraPosition);
  built.camera = eye->AddComponent<Camera>();
  built.camera->backgroundColor = CameraBackground;
  built.fitting = eye->AddComponent<CameraController>();
  // Until the first board is fitted, a screen narrower than 9 : 16 still shows the full width.
  eye->AddComponent<CameraExtra>();

  GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
  BuildSound();

  built.field = TileTemplates::BuildPlayfield();
  TileTemplates::FrameTiles(*built.fitting, built.field);

  built.managers = GameObject::Create("Managers");
  built.managers->SetActive(false);
  built.game = built.managers->AddComponent<Game>();
  built.game->gameLoader = built.field.gameLoader;
  UIManager* screens = options.screenManagers ? built.managers->AddComponent<UIManager>() : nullptr;
  built.touch = built.managers->AddComponent<PlayerController>();
  built.touch->boardTakesTouches = [] { return GameManager::IsState(GameState::Playing); };
  PlayerManager* players = options.screenManagers ? built.managers->AddComponent<PlayerManager>() : nullptr;
  built.gameManager = GameObject::Create("GameManager", built.managers->transform)->AddComponent<GameManager>();
  built.gameManager->managers = {Handle<Manager>(built.game)};
  if (screens != nullptr) built.gameManager->managers.emplace_back(screens);
  if (players != nullptr) built.gameManager->managers.emplace_back(players);
  return built;
}

void Scenes::BuildOverlays(Playfield& playfield) {
  GameObject* overlay = Place("GamePlayUI/GamePlayUI");
  if (overlay != nullptr) overlay->AddComponent<HudCover>();
  if (playfield.fitting != nullptr) FitPlayfield(playfield.fitting, playfield.field, overlay);
  Place("StackUI/StackUI");
  Place("WaitUI/WaitUI");
  Place("PrivacyStatement/PrivacyStatement");  // shows itself on a start where it was not yet accepted
  Place("Collector/Collector");                // the flying stars and coins of the win screen
  Place("WinEffect/WinEffect");                // the burst on a win
  Place(DeviceTemplates::ToolsPath);           // notch decorations, frame-time overlay, log, screenshots
  GameObject::Create("StoreNotice")->AddComponent<StoreNotice>();  // a store that cannot save tells the player
  GameObject::Create("BackKey")->AddComponent<BackKey>();          // Back closes the top screen, or pauses
}

void Scenes::WakeManagers(Playfield& playfield) {
  if (playfield.managers != nullptr) playfield.managers->SetActive(true);
}

void Scenes::RegisterAll(Engine& engine) {
  TileTemplates::Register();
  ScreenTemplates::RegisterAll();
  EndScreenTemplates::RegisterAll();
  LevelTemplates::RegisterAll();
  DeviceTemplates::Register();
  RewardTemplates::RegisterAll();
  SoundManager::RegisterAsset();
  DailyRewards::RegisterAsset();
  SpinerResource::RegisterAsset();
  QuestResource::RegisterAsset();
  engine.RegisterScene(HomeUI::PlaySceneIndex, "Main", &BuildMainScene);
  engine.RegisterScene(HomeUI::SceneIndex, "Home", &BuildHomeScene);
}
