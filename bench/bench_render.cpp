// Drawing benchmarks: a level's frame (about 200 tiles, the tray, a gameplay screen of labels
// and buttons) on the headless software renderer at 540x960; the real game's start to the first
// frame of its first level in a window; and the idle loop of a static scene (nothing drawn, the
// loop sleeps).
//
// The window figures run in child processes (the game itself for its first frame, this binary
// with --idle-probe for the idle loop) on $DISPLAY, or on an Xvfb this benchmark starts when
// there is no display.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/FaceAtlas.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5));
  return values[i];
}

void Report(benchmark::State& state, const std::vector<double>& ms, double targetP99Ms) {
  state.counters["p50_ms"] = Percentile(ms, 0.50);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["target_p99_ms"] = targetP99Ms;
}

// The frame of a level in play, as the draw pass hands it to the renderer.
class LevelFrame {
 public:
  explicit LevelFrame(IBackend& backend) : renderer(backend.Renderer()), sprites(backend.Sprites()) {
    body = sprites.Find("Square/Body");
    // The standard stack of four layers: 8 x 9, 7 x 8, 6 x 7, 5 x 6 = 200 tiles.
    const float cell = 60;
    int face = 1;
    for (int layer = 0; layer < 4; ++layer) {
      const int cols = 8 - layer;
      const int rows = 9 - layer;
      for (int x = 0; x < cols; ++x)
        for (int y = rows - 1; y >= 0; --y) {
          const Vector2 c{270 + (x - cols / 2.0f + 0.5f) * cell, 560 + (y - rows / 2.0f + 0.5f) * cell};
          tiles.push_back({Affine2D::TRS(c, 0, {cell, cell}), sprites.Find(FaceSpriteName(face)), layer < 3});
          face = face % 48 + 1;
        }
    }
    for (int k = 0; k < 9; ++k)
      tray.push_back(
          {Affine2D::TRS({46.0f + k * 56, 200}, 0, {52, 52}), sprites.Find(FaceSpriteName(k / 3 + 1)), false});
  }

  void Draw(float clock = 0.62f) {
    renderer.BeginFrame(Color::black);
    renderer.DrawSprite(*sprites.Find("UI/Background"), Quad::FromRect({0, 0, 540, 960}));
    for (const Tile& t : tiles) {
      const Color tint = t.covered ? Color::Hex(0x9A9AB4) : Color::white;
      renderer.DrawSprite(*body, t.at, tint);
      renderer.DrawSprite(*t.face, t.at, tint);
    }
    Sliced("UI/Tray", {10, 160, 520, 80}, 0.6f);
    for (int k = 0; k < 9; ++k) Sliced("UI/TraySlot", {20.0f + k * 56, 172, 52, 56}, 0.4f);
    for (const Tile& t : tray) {
      renderer.DrawSprite(*body, t.at);
      renderer.DrawSprite(*t.face, t.at);
    }
    // The gameplay screen: clock bar, level label, pause and skip, three boosters with stock
    // badges, coin counter: about 25 elements, a dozen with text.
    Sliced("UI/BarBack", {70, 900, 400, 32}, 0.7f);
    SpriteDraw fill;
    fill.sprite = sprites.Find("UI/BarFill");
    fill.quad = Quad::FromRect({70, 900, 400, 32});
    fill.sliced = true;
    fill.borderScale = 0.7f;
    fill.fillAmount = clock;
    renderer.DrawSprite(fill);
    Label("Level 12", 32, {20, 850, 500, 40}, Color::Hex(0x2A2F6E));
    Label("62", 22, {440, 900, 60, 32}, Color::white);
    const char* icons[] = {"Icon/Hint", "Icon/Shuffle", "Icon/Revert"};
    for (int i = 0; i < 3; ++i) {
      const Rect r{60.0f + i * 150, 40, 120, 90};
      Sliced("Button/Blue", r, 0.8f);
      renderer.DrawSprite(*sprites.Find(icons[i]), Affine2D::TRS(r.center(), 0, {60, 60}));
      renderer.DrawSprite(*sprites.Find("UI/Badge"), Affine2D::TRS({r.xMax() - 8, r.yMax() - 8}, 0, {36, 36}));
      Label(std::to_string(3 - i), 18, {r.xMax() - 26, r.yMax() - 26, 36, 36}, Color::white, FontStyle::Bold);
      Label(i == 0 ? "Hint" : i == 1 ? "Shuffle" : "Undo", 18, {r.x, r.y - 24, r.width, 22}, Color::white);
    }
    for (int i = 0; i < 2; ++i) {
      const Rect r{i == 0 ? 16.0f : 460.0f, 780, 64, 64};
      renderer.DrawSprite(*sprites.Find("Button/RoundOrange"), Affine2D::TRS(r.center(), 0, {64, 64}));
      renderer.DrawSprite(*sprites.Find(i == 0 ? "Icon/Pause" : "Icon/Skip"), Affine2D::TRS(r.center(), 0, {40, 40}));
    }
    renderer.DrawSprite(*sprites.Find("UI/Coin"), Affine2D::TRS({380, 812}, 0, {40, 40}));
    Label("1 250", 24, {400, 796, 60, 32}, Color::white, FontStyle::Bold, TextAnchor::MiddleLeft);
    Label("Tap three of a kind", 20, {20, 250, 500, 28}, Color::white);
    renderer.EndFrame();
  }

 private:
  struct Tile {
    Affine2D at;
    const Sprite* face;
    bool covered;
  };
  void Sliced(const char* name, Rect r, float borderScale) {
    SpriteDraw d;
    d.sprite = sprites.Find(name);
    d.quad = Quad::FromRect(r);
    d.sliced = true;
    d.borderScale = borderScale;
    renderer.DrawSprite(d);
  }
  void Label(const std::string& text, float size, Rect r, Color c, FontStyle style = FontStyle::Normal,
             TextAnchor anchor = TextAnchor::MiddleCenter) {
    renderer.DrawText({.text = text, .fontSize = size, .color = c, .rect = r, .alignment = anchor, .style = style});
  }

  IRenderer& renderer;
  SpriteAtlas& sprites;
  const Sprite* body = nullptr;
  std::vector<Tile> tiles;
  std::vector<Tile> tray;
};

std::unique_ptr<IBackend> Headless() {
  BackendOptions options;
  options.headless = true;
  return CreateBackend(options);
}

void BM_LevelFrameHeadless(benchmark::State& state) {
  auto backend = Headless();
  if (!backend) {
    state.SkipWithError("headless back-end did not start");
    return;
  }
  LevelFrame frame(*backend);
  frame.Draw();  // labels rendered and cached, as after the first frame of a level
  std::vector<double> ms;
  for (auto _ : state) {
    backend->Renderer().RedrawAll();  // the whole frame, as after a resize or a new screen
    const auto t0 = SteadyClock::now();
    frame.Draw();
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  Report(state, ms, 8.0);
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same frame when only the clock bar moved a pixel: the renderer draws that region alone.
void BM_ClockStepFrameHeadless(benchmark::State& state) {
  auto backend = Headless();
  if (!backend) {
    state.SkipWithError("headless back-end did not start");
    return;
  }
  LevelFrame frame(*backend);
  float clock = 0.62f;
  frame.Draw(clock);
  std::vector<double> ms;
  for (auto _ : state) {
    clock -= 1.0f / 400;  // one pixel of the 400-pixel bar
    const auto t0 = SteadyClock::now();
    frame.Draw(clock);
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  Report(state, ms, 1.0);
}
BENCHMARK(BM_ClockStepFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(200);

// Label text that changes every frame (a running clock) misses the cache each time.
void BM_ChangingLabelHeadless(benchmark::State& state) {
  auto backend = Headless();
  if (!backend) {
    state.SkipWithError("headless back-end did not start");
    return;
  }
  IRenderer& r = backend->Renderer();
  std::vector<double> ms;
  int n = 0;
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    r.DrawText({.text = std::to_string(n++) + " s", .fontSize = 28, .rect = {0, 0, 200, 40}});
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  Report(state, ms, 1.0);
}
BENCHMARK(BM_ChangingLabelHeadless)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_HeadlessStart(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = SteadyClock::now();
    auto backend = Headless();
    benchmark::DoNotOptimize(backend.get());
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
  }
  Report(state, ms, 50.0);
}
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- window figures, measured in child processes -------------------------------------------

double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

std::unique_ptr<IBackend> Window() {
  BackendOptions options;
  options.audio = true;
  return CreateBackend(options);
}

// Child: draw once, then run the loop of a static scene for `seconds`: events are pumped, nothing
// is drawn, and the loop sleeps as the engine lets it when nothing moves (until an event or the
// longest sleep). Prints the share of one core used and the wake-ups.
int IdleProbe(double seconds) {
  auto backend = Window();
  if (!backend) return 1;
  LevelFrame frame(*backend);
  frame.Draw();
  // Let the window settle (map, first expose) before measuring.
  for (int i = 0; i < 30; ++i) {
    backend->PumpEvents();
    backend->WaitForNextFrame(60);
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const auto t0 = SteadyClock::now();
  int frames = 0;
  while (std::chrono::duration<double>(SteadyClock::now() - t0).count() < seconds) {
    backend->PumpEvents();
    backend->WaitForNextFrame(60, Engine::MaxIdleSeconds);
    ++frames;
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const auto cpu = [](const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  const double wall = std::chrono::duration<double>(SteadyClock::now() - t0).count();
  std::printf("%.4f %d\n", (cpu(after) - cpu(before)) / wall * 100, frames);
  return 0;
}

// Runs this binary with `args`, answering its first output line and the time it was started.
bool RunChild(const std::string& args, std::string& line, double& startedMs) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
  const std::string command = std::string(self) + " " + args + " 2>/dev/null";
  startedMs = MonotonicMs();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[256] = {};
  const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
  const int status = pclose(pipe);
  line = buffer;
  return got && status == 0;
}

// A display for the window figures: $DISPLAY, or an Xvfb started here and stopped at exit.
class Display {
 public:
  Display() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      ok = true;
      return;
    }
    if (system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    xvfb = fork();
    if (xvfb == 0) {
      // -noreset: a desktop's server runs on when a game quits. By default Xvfb resets once its last
      // client leaves (its keyboard maps compiled again, some 10 ms of its time), and the next
      // start waited for that: a figure of the server, not of the game.
      execlp("Xvfb", "Xvfb", ":97", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    setenv("DISPLAY", ":97", 1);
    // Wait for the server's socket.
    for (int i = 0; i < 50 && !ok; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ok = access("/tmp/.X11-unix/X97", F_OK) == 0;
    }
  }
  ~Display() {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
  }
  bool ok = false;

 private:
  pid_t xvfb = -1;
};

Display& TheDisplay() {
  static Display display;
  return display;
}

// The boot clock in milliseconds: the game reports its first frame on it.
double BootClockMs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Starts the game (no shell between) with its output on a pipe and answers the milliseconds from
// just before the start to its first frame of the first level, as the game read the same clock
// then; negative when it did not show one. The kernel's own start count is in whole 10 ms ticks
// and begins at the launcher's fork, which would add up to 10 ms of noise to a figure of 15.
double ExecToFirstFrameMs(const std::filesystem::path& game, const std::filesystem::path& data) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string program = game.string();
  const std::string folder = data.string();
  std::vector<char*> argv;
  for (const char* arg : {program.c_str(), "--measure", "--frames", "30", "--data-dir", folder.c_str()})
    argv.push_back(const_cast<char*>(arg));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const double started = BootClockMs();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double shownAt = -1;
  if (FILE* lines = fdopen(out[0], "r")) {
    char line[512];
    constexpr const char* Shown = "first frame of the first level at ";
    while (std::fgets(line, sizeof line, lines) != nullptr)
      if (const char* at = std::strstr(line, Shown)) shownAt = std::atof(at + std::strlen(Shown));
    std::fclose(lines);
  } else {
    close(out[0]);
  }
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return shownAt < 0 ? -1 : shownAt - started;
}

// The real game started in a window on a real store, exec to the first frame of the first level
// on screen: a new player's first start on a fresh data directory, then a returning player's
// start on the store (and the caches) that start left.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (!TheDisplay().ok) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
    state.SkipWithError("cannot find the game beside this benchmark");
    return;
  }
  const std::filesystem::path game = std::filesystem::path(self).parent_path().parent_path() / "tessera";
  char pattern[] = "/tmp/tessera-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr || !std::filesystem::exists(game)) {
    state.SkipWithError("no game binary or no temporary folder");
    return;
  }
  const std::filesystem::path root(made);
  std::vector<double> fresh, returning;
  int run = 0;
  for (auto _ : state) {
    const double ms = ExecToFirstFrameMs(game, root / std::to_string(run++ / 2));
    if (ms < 0) {
      state.SkipWithError("the game did not show its first level");
      break;
    }
    (run % 2 == 1 ? fresh : returning).push_back(ms);
  }
  std::error_code error;
  std::filesystem::remove_all(root, error);
  // Today, under an Xvfb that does not reset, p50 about 19 ms new and 17 ms returning, p99 up to
  // about 30: the targets (for both) sit under twice the p50 and the p99, so a doubling fails.
  Report(state, fresh, 60.0);
  state.counters["target_p50_ms"] = 35;
  state.counters["p50_returning_ms"] = Percentile(returning, 0.5);
  state.counters["p99_returning_ms"] = Percentile(returning, 0.99);
}
BENCHMARK(BM_WindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_WindowIdleCpu(benchmark::State& state) {
  if (!TheDisplay().ok) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  std::vector<double> percent;
  for (auto _ : state) {
    std::string line;
    double started = 0;
    if (!RunChild("--idle-probe", line, started)) {
      state.SkipWithError("the window did not open");
      return;
    }
    int frames = 0;
    double cpu = 0;
    std::sscanf(line.c_str(), "%lf %d", &cpu, &frames);
    percent.push_back(cpu);
    state.counters["loop_frames"] = frames;
  }
  state.counters["p50_cpu_pct"] = Percentile(percent, 0.5);
  state.counters["p99_cpu_pct"] = Percentile(percent, 0.99);
  state.counters["target_p99_cpu_pct"] = 0.2;
}
BENCHMARK(BM_WindowIdleCpu)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--idle-probe") == 0) return IdleProbe(3.0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
