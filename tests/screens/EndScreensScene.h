// The real main scene on the headless engine, as the app builds it, for the screens that end or
// interrupt a level: a temporary preference store and analytics log, the ads stand-in answering
// at once, the level list or a stored board to start from, and helpers that tap tiles and the
// screens' buttons through the touch pipeline.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "board_view/SquareView.h"
#include "core/Random.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/GameResourceLoader.h"
#include "flow/SubGame.h"
#include "model/GameResource.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Canvas.h"
#include "rewards/DailyReward.h"
#include "scenes/Scenes.h"
#include "scenes/screens/EndScreenTemplates.h"
#include "scenes/screens/LevelTemplates.h"
#include "screen_stack/MonoFrame.h"
#include "screen_stack/StackUI.h"
#include "screens/Collector.h"
#include "screens/PrivacyStatement.h"
#include "screens/Tutorial.h"
#include "screens/WinEffect.h"
#include "screens/WinUI.h"
#include "support/TempDir.h"
#include "support/TestHarness.h"

namespace end_screens {

// One logged analytics event as its JSON line holds it.
struct Event {
  std::string name;
  nlohmann::json parameters;
};

// A stored board of one row of tiles: faces left to right (0 leaves a cell empty), the tray's
// faces in slot order, and the clock.
inline GameData Row(const std::vector<int>& faces, const std::vector<int>& tray, float time) {
  IArray grid(static_cast<int32_t>(faces.size()), 1);
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i] != 0) grid.data[i].Set(static_cast<int32_t>(i), faces[i], Square::Type::Ruby);
  std::vector<BoardData> layers;
  layers.emplace_back(std::move(grid));
  std::vector<SquareRef> slots;
  for (int face : tray) slots.push_back(std::make_shared<Square>(0, face, Square::Type::Ruby));
  return GameData(std::move(layers), std::move(slots), time);
}

struct SceneStart {
  int level = 1;                                   // CurrentLevel when the scene loads (level 0 opens how-to-play)
  std::optional<std::function<GameData()>> board;  // a stored board in progress to resume, if any
  std::vector<std::string> levels =
      std::vector<std::string>(6, R"({"layers":[["###","###","###"]]})");  // authored boards
  bool pictures = false;             // draw on the headless back-end with the art and faces
  std::function<void()> beforeLoad;  // more settings written before the scene loads
  bool newPlayer = false;            // the tutorial's steps are still to be done
  int width = 540;                   // screen pixels, pictures included
  int height = 960;
};

class EndScreensScene {
 public:
  explicit EndScreensScene(SceneStart start = {}) {
    PlayerPrefs::Use(data.Path());
    log = std::make_shared<JsonlEventLog>(data.Path() / "analytics.jsonl");
    sdkService = std::make_unique<JsonlAnalyticsService>("analytics", log);
    engineService = std::make_unique<JsonlAnalyticsService>("engine", log);
    Analytics::SetServices(sdkService.get(), engineService.get());
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    AdsSdkSettings instant;
    instant.fill = 1;
    instant.loadDelaySeconds = 0;
    instant.videoSeconds = 0;
    instant.seed = 1;
    ResetAdsSdk(instant);
    Media::ResetForTests();
    Random::InitState(11);
    std::string list = "{\"gameDatas\": [";
    for (size_t i = 0; i < start.levels.size(); ++i) list += (i ? "," : "") + start.levels[i];
    list += "]}";
    GameResource::SetSource([list] { return GameResourceLoader::Parse(list); });
    GameManager::SetState(GameState::None);

    // A returning player: the privacy notice was accepted and the tutorial done on an earlier start.
    PrivacyStatement::SetAccepted(true);
    Tutorial::SetRemoveBlock(!start.newPlayer);
    Tutorial::SetRotationBlock(!start.newPlayer);
    // ... and has claimed today's daily reward, so the calendar does not open by itself.
    IPlayerPrefs::SetInt(std::string(DailyReward::DAILY_REWARD) + "0", 1);
    Zelto::Settings::SetCurrentLevel(start.level);
    if (start.board) Zelto::Settings::SetCurrentBoard((*start.board)());
    if (start.beforeLoad) start.beforeLoad();

    TestHarness::Options screen;
    screen.width = start.width;
    screen.height = start.height;
    harness = std::make_unique<TestHarness>(start.pictures ? MakeBackend(start.width, start.height) : nullptr, screen);
    Scenes::RegisterAll(harness->engine());
    // Until the scene set-up registers them itself.
    EndScreenTemplates::RegisterAll();
    LevelTemplates::RegisterAll();
    harness->engine().LoadSceneNow(0);
    // The scene pieces the end screens use, until the main scene places them itself.
    if (Object::FindObjectOfType<Collector>() == nullptr) Place("Collector/Collector");
    if (Object::FindObjectOfType<WinEffect>() == nullptr) Place("WinEffect/WinEffect");
    Settle(30);
  }
  ~EndScreensScene() {
    harness.reset();
    ResetAdsSdk(AdsSdkSettings{});  // joins the SDK thread before the placements it calls go
    Media::ResetForTests();
    Analytics::SetServices(nullptr, nullptr);
    Application::SetReachabilityOverride(std::nullopt);
    GameResource::SetSource(nullptr);
    GameManager::SetState(GameState::None);
    PlayerPrefs::Close();
  }

  static std::unique_ptr<IBackend> MakeBackend(int width = 540, int height = 960) {
    BackendOptions o;
    o.headless = true;
    o.audio = false;
    o.width = width;
    o.height = height;
    return CreateBackend(o);
  }

  static GameObject* Place(const char* path) {
    GameObject* made = Object::Instantiate(Resources::Load<GameObject>(path));
    made->SetActive(true);
    return made;
  }

  // Frames, letting the ads SDK's thread answer between them.
  void Settle(int frames = 6) {
    for (int i = 0; i < frames; ++i) {
      TheAdsSdk().Thread().WaitIdle();
      harness->Step();
    }
  }
  void Seconds(double seconds) { Settle(static_cast<int>(seconds * 60 + 0.5)); }

  Game* game() const { return Game::TryInstance(); }
  SubGame* Sub() const { return game()->SubGame(); }
  GameData& Board() const { return *Sub()->GameData(); }
  StackUI* Stack() const { return StackUI::TryInstance(); }
  template <class T>
  T* Top() const {
    return Stack() != nullptr ? dynamic_cast<T*>(Stack()->Current()) : nullptr;
  }

  // The screen of class T on the stack, top first, or null.
  template <class T>
  T* Frame() const {
    if (Stack() == nullptr) return nullptr;
    auto& frames = Stack()->GetFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
      if (T* hit = dynamic_cast<T*>(it->Get())) return hit;
    return nullptr;
  }

  // The board views of one face still on the board.
  std::vector<SquareView*> Views(int face) const {
    std::vector<SquareView*> out;
    for (const Handle<SquareView>& h : Sub()->SquareViews) {
      SquareView* v = h.Get();
      if (v != nullptr && v->gameObject->activeSelf() && v->square->value == face) out.push_back(v);
    }
    return out;
  }
  // Taps the first tile of that face and lets the tray settle.
  void TapTile(int face) {
    const std::vector<SquareView*> views = Views(face);
    ASSERT_FALSE(views.empty()) << "no tile of face " << face;
    harness->TapWorld(views.front()->transform->Position());
    Seconds(1.0);
  }

  // Plays the first level's one face out by taps until its win screen opens, then lets the
  // screen finish its stars and meter.
  void WinTheFirstLevel() {
    for (int taps = 0; taps < 9 && Top<WinUI>() == nullptr; ++taps) {
      const SquareView* next = nullptr;
      for (const Handle<SquareView>& view : Sub()->SquareViews)
        if (next == nullptr && view.Get() != nullptr && view->gameObject->activeSelf()) next = view.Get();
      if (next == nullptr) break;
      TapTile(next->square->value);
    }
    Seconds(4.0);
  }

  // The object named name under root (depth first), or null.
  static GameObject* Find(GameObject* root, std::string_view name) { return TestHarness::FindNamed(root, name); }
  // The screen point at the centre of a UI object.
  static Vector2 ScreenCentre(GameObject* go) { return TestHarness::ScreenCentre(go); }
  // Taps the button named name of a screen through the touch pipeline.
  void TapButton(const Component* screen, std::string_view name) {
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(harness->TapButton(screen->gameObject, name)) << "no button " << name;
  }

  std::vector<Event> Events() {
    Analytics::Flush();
    std::vector<Event> out;
    std::ifstream in(log->File());
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json j = nlohmann::json::parse(line);
      out.push_back({j["name"].get<std::string>(), j["parameters"]});
    }
    return out;
  }
  int Count(std::string_view name) {
    int n = 0;
    for (const Event& e : Events()) n += e.name == name ? 1 : 0;
    return n;
  }

  // Draws a frame, saves it to look at, and answers it for checks.
  Image SavePng(const std::string& file) {
    harness->Step();
    const std::filesystem::path folder = TESSERA_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(harness->backend()->SavePng((folder / file).string())) << file;
    return harness->backend()->Renderer().ReadPixels();
  }

  TempDir data;
  std::shared_ptr<JsonlEventLog> log;
  std::unique_ptr<JsonlAnalyticsService> sdkService;
  std::unique_ptr<JsonlAnalyticsService> engineService;
  std::unique_ptr<TestHarness> harness;
};

}  // namespace end_screens
