// The page's frame loop. The page script (web/pre.js) mounts the data folder on the browser's
// storage before the game starts and copies it back when asked; it reads the figures this loop
// reports to it.
#include "app/WebFrames.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "audio/AudioSource.h"
#include "audio/SoundController.h"
#include "board_view/SquareView.h"
#include "device/Device.h"
#include "flow/Game.h"
#include "flow/GameManager.h"
#include "flow/SubGame.h"
#include "model/GameData.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/gfx/Backend.h"
#include "screen_stack/StackUI.h"
#include "screens/PauseUI.h"

namespace {

struct PageLoop {
  Engine* engine = nullptr;
  IBackend* backend = nullptr;
  Autoplay* player = nullptr;
  const AppOptions* options = nullptr;
  double last = 0;
  int frames = 0;
  bool levelShown = false;
  bool over = false;
  std::vector<double> workMs;   // time spent in each frame, from its start to the end of its drawing
  bool asleep = false;          // the browser's frames are off until an event or the timer wakes the loop
  bool hidden = false;          // the tab is out of sight: no frames until it is back
  int wakeTimer = 0;            // the pending timed wake-up's id, 0 for none
  int sleeps = 0;               // times the loop went to sleep (for the page's tests)
  bool drewFirstFrame = false;  // the page has been told, and downloads what the first frame did not need
  // What the board in play looked like when it was last stored: which board, tiles on it, in
  // the tray, snapshots in its undo history.
  std::tuple<const void*, int, size_t, size_t> storedBoard;
};

PageLoop page;

bool LevelOnScreen() {
  const Game* game = Game::TryInstance();
  return page.engine->DrawCount() > 0 && game != nullptr && game->SubGame() != nullptr &&
         !game->SubGame()->SquareViews.empty();
}

}  // namespace

// The page script's side (web/pre.js). It copies the data folder only when one of its files
// changed since the last copy.
EM_JS(void, FlushData, (), { Module.tesseraFlushData(); });
EM_JS(void, ReportLevelShown, (), { Module.tesseraLevelShown(performance.now()); });
// A short vibration where the browser has a vibrator (Android's do; Safari has none).
EM_JS(void, BrowserVibrate, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});
EM_JS(void, ReportFirstFrame, (), { Module.tesseraFirstFrame(); });
// The next sound clip the page has put in the asset folder since the last look, its name into
// `name`; 0 when none is waiting.
EM_JS(int, NextArrivedClip, (char* name, int size), {
  var next = Module.tesseraArrivedClips.shift();
  if (!next) return 0;
  stringToUTF8(next, name, size);
  return 1;
});
EM_JS(void, ReportEnded, (int code, double workP50, double workP99), { Module.tesseraEnded(code, workP50, workP99); });

namespace {

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

void End(int code) {
  page.over = true;
  emscripten_cancel_main_loop();
  std::printf("web: frame work p50 %.2f ms, p99 %.2f ms over %zu frames\n", Percentile(page.workMs, 0.5),
              Percentile(page.workMs, 0.99), page.workMs.size());
  FlushData();
  ReportEnded(code, Percentile(page.workMs, 0.5), Percentile(page.workMs, 0.99));
}

// The game stores the board in progress when it loses focus; a page can be reloaded, closed or
// killed with no time to finish that copy. So the page also stores it after every move (a
// take, a match, a shuffle, a revert): one small write, copied to the browser's storage with
// the frame.
void StoreBoardAfterAMove() {
  Game* game = Game::TryInstance();
  SubGame* play = game != nullptr ? game->SubGame() : nullptr;
  const GameData* board = play != nullptr ? play->GameData() : nullptr;
  if (board == nullptr || !GameManager::IsState(GameState::Playing)) return;
  const auto now = std::make_tuple(static_cast<const void*>(board), board->SquareCount(), board->squares.size(),
                                   play->gameDatas.size());
  if (now == page.storedBoard) return;
  const bool firstLook = std::get<0>(page.storedBoard) != board;
  page.storedBoard = now;
  if (!firstLook) play->SaveToDisk();
}

// The page starts the game before its sounds are here (they are not needed for the first frame,
// and on a slow link they would hold it back by seconds): each clip is an empty file until its
// download arrives, and is then read again under the id the game holds. Music asked for in the
// meantime starts then.
void ReloadArrivedClips() {
  std::array<char, 64> name{};
  while (NextArrivedClip(name.data(), static_cast<int>(name.size())) != 0) {
    if (IAudio* audio = AudioSource::Device()) audio->ReloadClip(name.data());
  }
}

void Wake();

void OnWakeTimer(void*) {
  page.wakeTimer = 0;
  Wake();
}

// Stops the browser's frames; the timer or any event (web/pre.js) starts them again.
void Sleep(double seconds) {
  if (page.asleep) return;
  page.asleep = true;
  ++page.sleeps;
  emscripten_pause_main_loop();
  if (page.wakeTimer != 0) emscripten_clear_timeout(page.wakeTimer);
  page.wakeTimer = emscripten_set_timeout(OnWakeTimer, seconds * 1000.0, nullptr);
}

void Wake() {
  if (!page.asleep || page.hidden || page.over) return;
  page.asleep = false;
  if (page.wakeTimer != 0) emscripten_clear_timeout(page.wakeTimer);
  page.wakeTimer = 0;
  emscripten_resume_main_loop();
}

void Frame() {
  const double start = emscripten_get_now();
  const double now = page.backend->Now();
  const double dt = now - page.last;
  page.last = now;
  ReloadArrivedClips();
  page.engine->Step(dt);
  if (!page.drewFirstFrame) {
    page.drewFirstFrame = true;
    ReportFirstFrame();
  }
  if (!page.levelShown && LevelOnScreen()) {
    page.levelShown = true;
    ReportLevelShown();
  }
  if (page.player->Active() && page.player->AfterFrame(*page.engine)) return End(page.player->Finish());
  if (page.engine->QuitRequested()) return End(0);
  if (page.options->maxFrames > 0 && ++page.frames >= page.options->maxFrames) return End(0);
  StoreBoardAfterAMove();
  FlushData();
  page.workMs.push_back(emscripten_get_now() - start);
  // The native loop's rule: while nothing moves, no frames until the next event or the next
  // timed wake-up (the clock's next visible step, a routine's wait). The built-in player
  // plays on every frame.
  const double idle = page.player->Active() ? 0 : page.engine->IdleSeconds();
  if (idle > 0) Sleep(idle);
}

// A level in play comes back paused: the person left in the middle of it.
void PauseTheLevel() {
  StackUI* stack = StackUI::TryInstance();
  if (page.player->Active() || !GameManager::IsState(GameState::Playing) || stack == nullptr || stack->FrameCount() > 0)
    return;
  stack->Show(PauseUI::ClassName, {}, false, true);
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (page.over) return EM_FALSE;
  if (event->hidden) {
    // A hidden page gets no frames, and a phone may end it there: the step hears the focus go
    // (the board in progress is stored) and the copy makes that durable. The loop then stops
    // until the page is back.
    page.engine->Step(0);
    FlushData();
    page.hidden = true;
    if (!page.asleep) {
      page.asleep = true;
      emscripten_pause_main_loop();
    }
    if (page.wakeTimer != 0) emscripten_clear_timeout(page.wakeTimer);
    page.wakeTimer = 0;
  } else if (page.hidden) {
    page.hidden = false;
    PauseTheLevel();
    Wake();
  }
  return EM_FALSE;
}

}  // namespace

// Any event of the page (web/pre.js): the loop runs again if it slept.
extern "C" EMSCRIPTEN_KEEPALIVE void tessera_page_wake() { Wake(); }

// The page's box for the game changed (a rotation, a resized window), in points, with the
// browser's safe-area insets in pixels (-1 when the address fixed them): the window takes that
// size, and the back-end's resize event re-lays every screen at the next frame, as a resized
// native window does; the safe-area panels follow the new insets (a page opened sideways and
// then turned upright learns of the notch only now).
extern "C" EMSCRIPTEN_KEEPALIVE void tessera_page_resize(int width, int height, int insetTop, int insetBottom) {
  if (page.over || width <= 0 || height <= 0) return;
  if (insetTop >= 0 && insetBottom >= 0)
    Device::SimulateNotch(static_cast<float>(std::min(insetTop, 1000)),
                          static_cast<float>(std::min(insetBottom, 1000)));
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id <= 8 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  if (window == nullptr) {
    std::printf("web: no window to resize to %dx%d\n", width, height);
    return;
  }
  SDL_SetWindowSize(window, width, height);
  Wake();
}

// How often the loop went to sleep, and whether it sleeps now (for the page's tests).
extern "C" EMSCRIPTEN_KEEPALIVE int tessera_page_sleeps() { return page.sleeps; }
extern "C" EMSCRIPTEN_KEEPALIVE int tessera_page_asleep() { return page.asleep ? 1 : 0; }

// What the page's tests see of the level in play, as JSON: whether a person could take a tile
// now, the faces of every layer's cells and of the tray (the board, with nothing of the clock),
// where the open tiles are in page pixels (origin top left), each with its face, and the
// safe-area insets the game keeps clear of, in its pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessera_page_board() {
  static std::string json;
  json = "{\"ready\":false}";
  const Game* game = Game::TryInstance();
  const SubGame* play = game != nullptr ? game->SubGame() : nullptr;
  const GameData* board = play != nullptr ? play->GameData() : nullptr;
  Camera* camera = Camera::main();
  if (page.backend == nullptr || board == nullptr || camera == nullptr) return json.c_str();
  const StackUI* stack = StackUI::TryInstance();
  const bool ready = GameManager::gameState == GameState::Playing && (stack == nullptr || stack->FrameCount() == 0);
  std::string faces;
  for (const BoardData& layer : board->boardDatas) {
    for (const Square& cell : layer.board.data) faces += std::to_string(cell.value) + ",";
    faces += "|";
  }
  for (const auto& tile : board->squares) faces += std::to_string(tile->value) + ",";
  const float perPoint = page.backend->PixelsPerPoint();
  const float height = page.backend->Renderer().ScreenSize().y;
  std::string open;
  for (SquareView* view : Object::FindObjectsOfType<SquareView>()) {
    if (!view->Actived()) continue;
    const Vector3 at = camera->WorldToScreenPoint(view->transform->Position());
    open += (open.empty() ? "[" : ",[") + std::to_string(at.x / perPoint) + "," +
            std::to_string((height - at.y) / perPoint) + "," + std::to_string(view->square->value) + "]";
  }
  json = std::string("{\"ready\":") + (ready ? "true" : "false") +
         ",\"draws\":" + std::to_string(page.engine->DrawCount()) +
         ",\"tiles\":" + std::to_string(board->SquareCount()) + ",\"tray\":" + std::to_string(board->squares.size()) +
         ",\"faces\":\"" + faces + "\",\"open\":[" + open + "]" + ",\"safe\":[" +
         std::to_string(Device::SafeInsets().top) + "," + std::to_string(Device::SafeInsets().bottom) + "]}";
  return json.c_str();
}

void RunWebFrames(Engine& engine, IBackend& backend, Autoplay& player, const AppOptions& options) {
  page.engine = &engine;
  page.backend = &backend;
  page.player = &player;
  page.options = &options;
  page.last = backend.Now();
  SoundController::SetVibrator([](int milliseconds) { BrowserVibrate(milliseconds); });
  // Registered after the window's own listeners, so the step sees the event they queued.
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
  // Frame rate 0: on the browser's animation frames. Simulating an endless loop keeps main's
  // objects alive and returns nothing.
  emscripten_set_main_loop(Frame, 0, 1);
  __builtin_unreachable();
}
