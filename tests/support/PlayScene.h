// A main scene for tests, built by the main scene's own builder of the play field and its managers
// (the camera with its fitting, the event system, the sound channels, the board and tray from the
// real templates, the level flow, the touch handler and the game manager) without the overlays,
// with the preference store in a given directory and the authored levels given as text.
// Analytics events are recorded in memory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "audio/SoundController.h"
#include "board_view/CameraController.h"
#include "board_view/GameLoader.h"
#include "board_view/PlayerController.h"
#include "board_view/SmoothViews.h"
#include "board_view/SquareView.h"
#include "core/Random.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/GameResourceLoader.h"
#include "flow/SubGame.h"
#include "model/GameResource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "scenes/Scenes.h"
#include "scenes/TileTemplates.h"
#include "support/TestHarness.h"

// Every event the game sends, both services in one list, in order.
class RecordingAnalytics final : public IAnalyticsService {
 public:
  struct Event {
    std::string name;
    EventData parameters;
  };
  void LogEvent(std::string_view name, const EventData& parameters) override {
    events.push_back({std::string(name), parameters});
  }
  void Flush() override { ++flushes; }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Event& e : events) out.push_back(e.name);
    return out;
  }
  const Event* Last(std::string_view name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  std::vector<Event> events;
  int flushes = 0;
};

// A parameter's value, for checks.
template <class T>
T Param(const RecordingAnalytics::Event* event, std::string_view key) {
  if (event != nullptr)
    for (const EventParameter& p : event->parameters)
      if (p.key == key)
        if (const T* v = std::get_if<T>(&p.value)) return *v;
  return T{};
}

struct PlaySceneOptions {
  int width = 540;  // screen pixels
  int height = 960;
  bool headless = false;                 // on the real headless back-end (art, PNG capture), else a recording renderer
  bool startGame = true;                 // let the level flow start (the first level loads)
  std::vector<std::string> levels = {};  // authored boards as JSON objects {"layers": [...]}, in level order
  uint64_t seed = 7;                     // the random source's seed
  std::string levelFile = {};            // an authored list file to play instead of levels
  Rect playArea = {};  // screen pixels the board may fill, as the top bar and tray leave it; empty: none
};

class PlayScene {
 public:
  PlayScene(const std::filesystem::path& dataDir, PlaySceneOptions options = {}) {
    PlayerPrefs::Use(dataDir);
    Random::InitState(options.seed);
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Analytics::SetServices(&analytics, &analytics);
    std::string list = "{\"gameDatas\": [";
    for (size_t i = 0; i < options.levels.size(); ++i) list += (i ? "," : "") + options.levels[i];
    list += "]}";
    if (!options.levelFile.empty()) {
      GameResource::SetSource([file = options.levelFile] { return GameResourceLoader::Load(file); });
    } else {
      GameResource::SetSource([list] { return GameResourceLoader::Parse(list); });
    }

    TestHarness::Options o;
    o.width = options.width;
    o.height = options.height;
    if (options.headless) {
      BackendOptions b;
      b.headless = true;
      b.audio = false;
      b.width = options.width;
      b.height = options.height;
      harness = std::make_unique<TestHarness>(CreateBackend(b), o);
    } else {
      harness = std::make_unique<TestHarness>(o);
    }
    GameManager::SetState(GameState::None);
    TileTemplates::Register();

    // The main scene's own play field and managers, without its overlays and screen managers.
    Scenes::Playfield built = Scenes::BuildPlayfield({.screenManagers = false});
    camera = built.camera;
    cameraController = built.fitting;
    field = built.field;
    game = built.game;
    player = built.touch;
    manager = built.gameManager;
    if (options.playArea.width > 0) cameraController->playArea = [area = options.playArea] { return area; };
    if (!options.startGame) game->SetEnabled(false);
    Scenes::WakeManagers(built);
    harness->Step();                                   // starts: the level flow starts and loads the current level
    if (options.startGame) harness->StepSeconds(0.6);  // the layers fly in
  }
  ~PlayScene() {
    harness.reset();
    Analytics::SetServices(nullptr, nullptr);
    Application::SetReachabilityOverride(std::nullopt);
    GameResource::SetSource(nullptr);
    GameManager::SetState(GameState::None);
    PlayerPrefs::Close();
  }

  SubGame* Sub() const { return game->SubGame(); }
  GameData& Board() const { return *Sub()->GameData(); }

  // The shown views of the board with face value, uncovered first.
  std::vector<SquareView*> Views(int value = -1, bool uncoveredOnly = false) const {
    std::vector<SquareView*> out;
    for (const auto& h : Sub()->SquareViews) {
      SquareView* v = h.Get();
      if (v == nullptr || !v->gameObject->activeSelf()) continue;
      if (value >= 0 && v->square->value != value) continue;
      if (uncoveredOnly && !v->Actived()) continue;
      out.push_back(v);
    }
    return out;
  }
  // A tap through the touch pipeline on the view's top face.
  void Tap(const SquareView* view, int finger = 1) { harness->TapWorld(view->transform->Position(), finger); }
  // Frames until no tray item moves and no settle is pending (at most two seconds).
  void Settle() { harness->StepSeconds(1.0); }

  RecordingAnalytics analytics;
  std::unique_ptr<TestHarness> harness;
  Camera* camera = nullptr;
  CameraController* cameraController = nullptr;
  TileTemplates::Playfield field;
  Game* game = nullptr;
  PlayerController* player = nullptr;
  GameManager* manager = nullptr;
};
