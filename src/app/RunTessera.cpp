// The whole game run: reads the command line, opens the window (or the headless output), builds
// the main scene and runs the frame loop until the window closes or the built-in player has
// played its levels.
#include "app/RunTessera.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/DeviceShots.h"
#include "app/Measure.h"
#include "core/AssetPath.h"
#include "core/Clock.h"
#include "core/DataDir.h"
#include "core/Debug.h"
#include "core/Random.h"
#include "device/Device.h"
#include "device/FPSDisplay.h"
#include "device/IDebug.h"
#include "flow/Game.h"
#include "flow/GameResourceLoader.h"
#include "flow/SubGame.h"
#include "persistence/BuildConfig.h"
#include "persistence/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdsSdk.h"
#include "scenes/AdOverlay.h"
#include "scenes/Scenes.h"
#include "screens/Texts.h"
#ifdef __EMSCRIPTEN__
#include "app/WebFrames.h"
#endif

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int RunTessera(int argc, const char* const* argv) {
  std::string error;
  std::optional<AppOptions> parsed = AppOptions::Parse(argc, argv, error);
  if (parsed && parsed->help) {
    std::fputs(AppOptions::Usage(), stdout);
    return 0;
  }
  if (!parsed || !parsed->CheckPaths(error)) {
    std::fprintf(stderr, "tessera: %s\n%s\n", error.c_str(), AppOptions::Refusal());
    return 2;
  }
  const AppOptions& options = *parsed;
  if (!options.dataDir.empty()) DataDir::SetOverride(std::filesystem::path(options.dataDir));
  // One game per data directory: a second one would share the first one's store mid-write.
  const std::filesystem::path dataDir = DataDir::Ensure();
  if (DataDir::LockForThisRun(dataDir) == DataDir::Lock::HeldByOther) {
    std::fprintf(stderr, "tessera: another Tessera is already running on the data directory %s; close it first\n",
                 dataDir.c_str());
    return 1;
  }
  // The store's file is set up on a worker while the window opens; the game's first read waits.
  PlayerPrefs::OpenSoon(dataDir);
  if (!options.assetsDir.empty()) SetAssetFolder(options.assetsDir);
  if (options.seed) Random::InitState(*options.seed);
  // The wall clock the run starts from. In a window it advances normally from there; headless it
  // advances by the frames' fixed time, so timers of wall-clock seconds (the interstitials'
  // spacing, the day's rewards) see the same moments however fast the machine runs the frames.
  static std::optional<ShiftedClock> shiftedClock;
  static std::optional<TestClock> frameClock;
  // The run's clock is the process's only while the run lasts (tests run the game in-process).
  std::optional<ScopedClock> runClock;
  frameClock.reset();
  if (options.headless) {
    runClock.emplace(frameClock.emplace(options.now ? *options.now : SystemClock().Now()));
  } else if (options.now) {
    runClock.emplace(shiftedClock.emplace(*options.now));
  }

  // Outside services and authored data, before the first scene wakes anything that uses them.
  const char* adsOverride = std::getenv("TESSERA_ADS");
  AdsSdkSettings adsSettings =
      AdsSdkSettings::From(ReadText(AssetPath("config.json")), adsOverride != nullptr ? adsOverride : "");
  // Headless, the stand-in answers on the frame loop's fixed time and, with a seed given, draws
  // its fills from it: a tour then repeats whatever else the machine is doing.
  adsSettings.stepped = options.headless;
  if (options.headless && options.seed && adsSettings.seed == 0)
    adsSettings.seed = *options.seed != 0 ? *options.seed : 1;  // 0 would mean "from the clock"
  ResetAdsSdk(adsSettings);
  TheAdsSdk().SetPresenter(&AdOverlay::Present);
  // The level list is read on a worker while the window opens (the window mostly waits for the
  // display server); the first level's load waits for it. A page has no threads: read on demand.
#ifdef __EMSCRIPTEN__
  constexpr auto ListPolicy = std::launch::deferred;
#else
  constexpr auto ListPolicy = std::launch::async;
#endif
  const std::string levelFile = AssetPath("GameResource.json");
  auto levelList =
      std::make_shared<std::future<GameResource>>(std::async(ListPolicy, GameResourceLoader::Load, levelFile));
  GameResource::SetSource(
      [levelList, levelFile] { return levelList->valid() ? levelList->get() : GameResourceLoader::Load(levelFile); });
  if (!BuildConfig::Current().applicationIdentifier.empty())
    Application::identifier = BuildConfig::Current().applicationIdentifier;
  Zelto::Settings::SetUrlOpener([](const std::string& url) { return Application::OpenURL(url); });

  BackendOptions backendOptions;
  backendOptions.headless = options.headless;
  backendOptions.width = options.width;
  backendOptions.height = options.height;
  std::unique_ptr<IBackend> backend = CreateBackend(backendOptions);
  if (backend == nullptr) {
    std::fprintf(stderr, options.headless
                             ? "tessera: the headless output could not start\n"
                             : "tessera: no display to open a window on; try: tessera --headless --autoplay 3\n");
    return 1;
  }

  // Labels fitted and drawn in an earlier run are not measured or drawn again; the files are
  // only caches.
  const std::filesystem::path fittedTextFile = dataDir / "text-fits.cache";
  const std::string textMetrics = backend->Renderer().TextMetrics();
  if (!textMetrics.empty()) backend->Renderer().FittedText().Read(fittedTextFile, textMetrics);
  const std::filesystem::path keptLabelsFile = dataDir / "labels.cache";
  backend->Renderer().ReadKeptLabels(keptLabelsFile);

  // The on-screen log shows every line from the start, whether or not it is on screen yet.
  IDebug::MirrorTheLog();
  Device::SimulateNotch(options.safeTop, options.safeBottom);

  const Vector2 screen = backend->Renderer().ScreenSize();
  Engine engine(Engine::Settings{static_cast<int>(screen.x), static_cast<int>(screen.y)});
  engine.SetBackend(backend.get());
  // The language: the command line's, else the one chosen in the settings, else the device's. Read
  // once the window is open, as the store's first read waits for the store the worker opens.
  const std::string chosen = Zelto::Settings::Language();
  Texts::Use(!options.lang.empty() ? options.lang : Texts::Known(chosen) ? chosen : Texts::Match(PreferredLocales()));
  Scenes::RegisterAll(engine);
  engine.LoadSceneNow(0);
  if (options.fps)
    if (FPSDisplay* overlay = Object::FindObjectOfType<FPSDisplay>(true)) overlay->SetEnabled(true);
  if (options.logOverlay) IDebug::Instance()->SetShowLog(true);

  Autoplay player(options, *backend);
  DeviceShots shots(options.deviceShotsDir);
  // Should an end screen fail to open (its template missing), the built-in player moves on
  // through the level flow instead of waiting for a button that never comes.
  player.onLevelOver = [](bool won) {
    if (Game* game = Game::TryInstance()) won ? game->NextLevel() : game->ReloadGame();
  };
#ifdef __EMSCRIPTEN__
  RunWebFrames(engine, *backend, player, options);  // a page's frames come from the browser
#endif
  double last = backend->Now();
  int frames = 0;
  std::optional<double> firstLevelFrameMs;
  std::optional<double> firstLevelFrameBootMs;
  while (!engine.QuitRequested()) {
    // Headless runs on a fixed frame time, so what the built-in player sees does not depend on
    // how fast the machine is; the window runs on the clock.
    const double now = backend->Now();
    const double dt = options.headless ? 1.0 / 60.0 : now - last;
    last = now;
    // The stand-in's answers due by this frame reach the dispatcher before the frame runs it.
    if (options.headless) TheAdsSdk().Thread().Advance(dt);
    if (frameClock) frameClock->AdvanceSeconds(dt);
    engine.Step(dt);
    if (options.measure && !firstLevelFrameMs && engine.DrawCount() > 0 && Game::TryInstance() != nullptr &&
        Game::TryInstance()->SubGame() != nullptr && !Game::TryInstance()->SubGame()->SquareViews.empty()) {
      firstLevelFrameMs = Measure::MillisecondsSinceProcessStart();
      firstLevelFrameBootMs = Measure::BootClockMilliseconds();
    }
    if (player.Active() && player.AfterFrame(engine)) break;
    if (shots.Active() && shots.AfterFrame(engine)) break;
    if (options.maxFrames > 0 && ++frames >= options.maxFrames) break;
    // While nothing moves the window sleeps until the next event or timed wake-up; the built-in
    // player taps on its own schedule, so it keeps the frames coming.
    backend->WaitForNextFrame(Application::targetFrameRate, player.Active() ? 0 : engine.IdleSeconds());
  }
  if (!textMetrics.empty() && backend->Renderer().FittedText().Changed())
    backend->Renderer().FittedText().Write(fittedTextFile, textMetrics);
  backend->Renderer().WriteKeptLabels(keptLabelsFile);
  int code = player.Active() ? player.Finish() : 0;
  if (shots.Active()) code = std::max(code, shots.Finish());
  if (options.measure) {
    const std::optional<double> peak = Measure::PeakMebibytes();
    std::printf("measure: first frame of the first level %.0f ms after process start; peak memory %.1f MiB\n",
                firstLevelFrameMs.value_or(-1), peak.value_or(-1));
    if (firstLevelFrameBootMs)
      std::printf("measure: first frame of the first level at %.3f ms on the boot clock\n", *firstLevelFrameBootMs);
    const std::string resident = Measure::ResidentBreakdown();
    if (!resident.empty()) std::printf("measure: resident at the end %s\n", resident.c_str());
  }
  return code;
}
