// The frame step over the engine's parts, and what the app's loop asks of it: focus, quit, the
// screen size, the back-end's events and how long the loop may sleep.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineHooks.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Tween.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/Renderer.h"

Engine::Engine(Settings settings)
    : screenWidth(settings.screenWidth),
      screenHeight(settings.screenHeight),
      presenter(*this),
      graph(routines, presenter.Drawers()),
      scenes(graph),
      cache(std::make_unique<ResourceCache>()),
      tweens(std::make_unique<TweenRunner>()) {
  if (current != nullptr) {
    std::fprintf(stderr, "Engine: a second engine was created while one runs\n");
    std::abort();
  }
  current = this;
  Time::Reset();
  Input::Reset();
  EngineHooks::Reset();
  MainThreadDispatcher::Reset();
  visualDirty = true;
}

Engine::~Engine() {
  graph.DestroyAll();
  routines.Clear();
  tweens->Clear();
  graph.FreeAll();
  MainThreadDispatcher::SetWaker(nullptr);
  current = nullptr;
}

Engine& Engine::Current() {
  if (current == nullptr) {
    std::fprintf(stderr, "Engine: used before an engine was created\n");
    std::abort();
  }
  return *current;
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::Step(double realDeltaSeconds) {
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  Time::unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  // A sleep the engine allowed is no stall: the frame after it gets the whole time slept, so a
  // clock that woke the loop for its next step loses nothing. Time past that is a stall (a
  // dragged window, a stopped process) and is capped as in any frame.
  const double cap = static_cast<double>(Time::maximumDeltaTime) + sleepAllowed;
  const double scaled = std::min(realDeltaSeconds, cap) * Time::timeScale;
  Time::deltaTime = static_cast<float>(scaled);
  ++Time::frameCount;
  Time::time += scaled;
  Time::unscaledTime += realDeltaSeconds;
  Time::realtimeSinceStartup = Time::unscaledTime;

  stepping = true;
  if (backend != nullptr) backend->PumpEvents();
  Input::BeginFrame();
  if (EngineHooks::pointerPhase) EngineHooks::pointerPhase();
  MainThreadDispatcher::RunPending();
  graph.RunStarts();
  graph.RunUpdates(false);
  routines.Run(false);
  tweens->Update(scaled, realDeltaSeconds, Time::frameCount);
  graph.RunUpdates(true);
  presenter.Present();
  routines.Run(true);
  graph.RunDestroys();
  routines.Sweep();
  scenes.ApplyPending();
  stepping = false;
  if (quitRequested) SendQuit();
  // A sleep until input has no length to allow: the frame after it is capped as usual, and no
  // time-driven state depends on it, or it would have set a deadline.
  const double idle = IdleSeconds();
  sleepAllowed = idle < UntilInput ? idle : 0;
}

void Engine::RequestQuit() {
  quitRequested = true;
  if (!stepping) SendQuit();
}

void Engine::SendQuit() {
  if (quitSent) return;
  quitSent = true;
  for (auto& handle : graph.EnabledComponents())
    if (Component* c = handle.Get()) c->OnApplicationQuit();
}

bool Engine::Tick() {
  if (backend == nullptr) {
    Debug::LogError("Engine.Tick needs a back-end");
    return false;
  }
  const double now = backend->Now();
  const double delta = lastTick < 0 ? 1.0 / std::max(1, Application::targetFrameRate) : now - lastTick;
  lastTick = now;
  Step(delta);
  backend->WaitForNextFrame(Application::targetFrameRate, IdleSeconds());
  return !quitRequested;
}

const char* Engine::PendingWork() const {
  // A change made after this frame's draw (an end-of-frame routine, a delayed destroy) is shown
  // by the next frame, not after a sleep.
  // The app's loop ends at its next look: a sleep first would hold the quit until some event.
  if (quitRequested) return "the game is quitting";
  if (visualDirty) return "the picture changed";
  if (presenter.FrameRequested()) return "a frame was asked for";
  if (graph.StartsPending()) return "components wait to start";
  if (scenes.Pending()) return "a scene is loading";
  if (presenter.DrawersOn()) return "an immediate-mode interface is on";
  if (!Input::Idle()) return "input is pending";
  if (tweens->NeedsEveryFrame()) return "a tween runs";
  if (MainThreadDispatcher::PendingCount() > 0) return "work is queued for the main thread";
  return nullptr;
}

double Engine::IdleSeconds() const {
  if (PendingWork() != nullptr) return 0;
  double idle = presenter.SecondsToNextWake(UntilInput);
  idle = routines.SecondsToNextWake(idle);
  idle = graph.SecondsToNextDestroy(idle);
  idle = tweens->SecondsToNextStep(idle);
  return std::max(0.0, idle);
}

std::string Engine::AwakeReason() const {
  if (const char* work = PendingWork()) return work;
  return routines.AwakeReason();
}

void Engine::SetBackend(IBackend* value) {
  backend = value;
  MainThreadDispatcher::SetWaker(backend != nullptr ? backend->Waker() : nullptr);
  if (backend == nullptr) {
    presenter.SetRenderer(nullptr);
    return;
  }
  presenter.SetRenderer(&backend->Renderer());
  const Vector2 size = backend->Renderer().ScreenSize();
  SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  BackendCallbacks callbacks;
  callbacks.onPointer = [](const RawPointer& pointer) { Input::Feed(pointer); };
  callbacks.onMouseMove = [](Vector2 position) { Input::SetMousePosition(position); };
  callbacks.onFocus = [this](bool hasFocus) { SetFocus(hasFocus); };
  callbacks.onResize = [this](int width, int height) { SetScreenSize(width, height); };
  callbacks.onExposed = [] { visualDirty = true; };
  callbacks.onQuit = [this] { RequestQuit(); };
  callbacks.onFunctionKey = [](int number) { Input::FeedFunctionKey(number); };
  backend->SetCallbacks(std::move(callbacks));
}

// ---- screen and focus -----------------------------------------------------------------------

void Engine::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError(
        Debug::Format("Engine: ignoring a screen size of {0} x {1}", {Debug::Str(width), Debug::Str(height)}));
    return;
  }
  if (width == screenWidth && height == screenHeight) return;
  screenWidth = width;
  screenHeight = height;
  visualDirty = true;
  if (EngineHooks::screenResized) EngineHooks::screenResized();
}

void Engine::SetFocus(bool hasFocus) {
  for (auto& handle : graph.EnabledComponents())
    if (Component* c = handle.Get()) c->OnApplicationFocus(hasFocus);
}
