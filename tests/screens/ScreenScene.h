// The scene the screen tests play in: a headless engine with the real templates, the stack's
// canvas, the event system, the sound controller, the preference store and the analytics log in
// a temporary folder, and the real ads stand-in answering on its own thread.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/Media.h"
#include "analytics/Analytics.h"
#include "audio/SoundController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Resources.h"
#include "platform/gfx/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "scenes/screens/ScreenTemplates.h"
#include "screen_stack/StackUI.h"
#include "support/TestHarness.h"

namespace screens_test {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  TempFolder() {
    path = fs::temp_directory_path() /
           ("tessera-screens-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
};

// One logged analytics event: its name and parameters as the JSON line holds them.
struct Event {
  std::string name;
  nlohmann::json parameters;
};

struct SceneOptions {
  bool backend = false;  // draw on the headless SDL back-end (pictures); otherwise no renderer
  bool faces = false;    // bake the face atlas too (slower start)
};

class ScreenScene {
 public:
  explicit ScreenScene(SceneOptions options = {})
      : harness(options.backend ? MakeBackend(options.faces) : nullptr, TestHarness::Options{}) {
    PlayerPrefs::Use(data.path);
    log = std::make_shared<JsonlEventLog>(data.path / "analytics.jsonl");
    sdkService = std::make_unique<JsonlAnalyticsService>("analytics", log);
    engineService = std::make_unique<JsonlAnalyticsService>("engine", log);
    Analytics::SetServices(sdkService.get(), engineService.get());
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);

    GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
    GameObject::Create("Sound")->AddComponent<SoundController>();
    Resources::UnregisterAll();
    ScreenTemplates::RegisterAll();
    stack = Object::Instantiate(Resources::Load<GameObject>("StackUI/StackUI"))->GetComponent<StackUI>();
  }
  ~ScreenScene() {
    ads.reset();  // the SDK thread is joined before the placements it calls go
    Media::ResetForTests();
    Analytics::SetServices(nullptr, nullptr);
    Application::SetReachabilityOverride(std::nullopt);
    Resources::UnregisterAll();
  }

  static std::unique_ptr<IBackend> MakeBackend(bool faces) {
    BackendOptions o;
    o.headless = true;
    o.audio = false;
    o.faceAtlas = faces;
    return CreateBackend(o);
  }

  // Places a template at the scene root (an overlay the main scene holds).
  GameObject* Place(const char* path) { return Object::Instantiate(Resources::Load<GameObject>(path)); }

  // Starts the ads stand-in; with fill 1 a rewarded video is ready once this returns.
  void StartAds(double fill) {
    AdsSdkSettings s;
    s.fill = fill;
    s.loadDelaySeconds = 0;
    s.videoSeconds = 0;
    s.seed = 1;
    ads = std::make_unique<AdsSdk>(s);
    Media::ResetForTests();
    Media::Initialize(
        *ads,
        [](std::function<void()> action, double delay) {
          MainThreadDispatcher::Enqueue(std::move(action), static_cast<float>(delay));
        },
        AdIds{});
    Settle();
  }
  // Frames until the SDK thread and the main-thread queue have nothing left to answer now.
  void Settle(int frames = 6) {
    for (int i = 0; i < frames; ++i) {
      if (ads) ads->Thread().WaitIdle();
      harness.Step();
    }
  }

  // Every event written so far, in order.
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
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const Event& e : Events()) names.push_back(e.name);
    return names;
  }

  TempFolder data;
  TestHarness harness;
  StackUI* stack = nullptr;
  std::shared_ptr<JsonlEventLog> log;
  std::unique_ptr<JsonlAnalyticsService> sdkService;
  std::unique_ptr<JsonlAnalyticsService> engineService;
  std::unique_ptr<AdsSdk> ads;
};

}  // namespace screens_test
