// The engine: runs the frame over its parts (the scene graph, the routine scheduler, the tweens,
// the frame presenter, scene loading). One Engine exists at a time (the app or a test makes it).
//
// One frame (Engine::Step), in this order:
//   1. time       Time::* advance (scaled time capped at Time::maximumDeltaTime past the sleep
//                 the last frame allowed)
//   2. input      the back-end's events are pumped; queued pointer events become this frame's
//                 touches and mouse state; then the UI's pointer pass (EngineHooks::pointerPhase)
//                 finds what each pointer is over and sends UI pointer down/up/click/drag
//   3. dispatcher actions queued for this frame (from any thread) run
//   4. starts     Start() of every component enabled since the last frame, in enable order (SceneGraph)
//   5. Update     Update() of every active, enabled component, in enable order (SceneGraph)
//   6. routines   routines whose wait is over resume (next frame, frames, seconds, until/while)
//                 (RoutineScheduler)
//   7. tweens     every playing tween advances; completion callbacks run here (TweenRunner)
//   8. LateUpdate LateUpdate() of every active, enabled component (SceneGraph)
//   9. draw       only when something visible changed since the last draw (see visualDirty):
//                 sprite renderers by sorting order, then the UI overlay (EngineHooks::overlayDraw)
//                 (FramePresenter)
//  10. end of frame  routines waiting for the end of the frame resume (RoutineScheduler)
//  11. destroys   objects and components destroyed this frame (or whose delay ran out) get
//                 OnDisable/OnDestroy, their handles turn null, memory is freed (SceneGraph);
//                 then a requested scene load replaces the scene (SceneLoader).
//  12. quit       in the frame a quit was first asked for, every enabled component gets
//                 OnApplicationQuit (the game stores what it must keep); the app's loop ends.
// After a frame, IdleSeconds() tells the loop how long it may wait for an OS event before the
// next frame is needed: 0 while anything moves (a picture changed after the draw, a tween that
// moves every frame, a routine waiting for a frame or a condition, a finger down, queued work, a
// RequestFrame), else the time to the next timed wake-up (a routine's or a delayed destroy's
// seconds, a WakeAt request, the next step of a tween that moves in steps), or UntilInput when nothing waits for time.
// A frame that drew is not followed by more: whatever it started says so above. The frame after a sleep gets the whole
// time slept. Awake and OnEnable are not frame phases: they run at once when an object becomes active (creation,
// AddComponent, SetActive(true), Instantiate under an active parent).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FramePresenter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneGraph.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"

class IBackend;
class IRenderer;
class Collider2D;
class TweenRunner;

class Engine {
 public:
  struct Settings {
    int screenWidth = 540;   // pixels, default portrait 540 x 960
    int screenHeight = 960;  // pixels
  };

  Engine() : Engine(Settings{}) {}
  explicit Engine(Settings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine in use; calling it without one is a programming error (it aborts with a message).
  static Engine& Current();
  static Engine* CurrentOrNull() { return current; }

  // Runs one frame that took realDeltaSeconds of real time.
  void Step(double realDeltaSeconds);

  // Screen and window.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }
  void SetFocus(bool hasFocus);  // sends OnApplicationFocus to every active component
  // The window was closed or the back-end asked to quit; the app's loop ends.
  bool QuitRequested() const { return quitRequested; }
  // Asks the app's loop to end; OnApplicationQuit reaches the components at the end of this
  // frame (at once when no frame is running). Asking again changes nothing.
  void RequestQuit();
  // One frame in real time on the back-end: pump, step by the time since the last frame, pace to
  // Application::targetFrameRate. Answers false once a quit was requested.
  bool Tick();
  // How long the loop may sleep after the last Step before the next frame is needed (see the
  // frame order above). Tests read it to check that a settled scene would sleep.
  double IdleSeconds() const;
  // Why IdleSeconds() answers 0 (empty when the loop may sleep): the first thing that keeps the
  // loop awake, with the scene object of a routine that waits frame by frame. For benchmarks and
  // a maintainer chasing a loop that will not rest.
  std::string AwakeReason() const;
  // Asks for a frame at (or soon after) this real time (Time::unscaledTime): a picture that
  // changes with time, such as a bar that crosses its next pixel, says when it next needs one.
  void WakeAt(double unscaledTime) { presenter.WakeAt(unscaledTime); }
  // Asks for the next frame right after this one: state set now that an Update reads in the
  // next frame (a flag raised after its reader ran), which nothing else would wake the loop for.
  void RequestFrame() { presenter.RequestFrame(); }
  // What IdleSeconds answers when nothing waits for time: the loop sleeps until an event. A day,
  // not infinity, so that every timer a back-end turns it into (milliseconds in an int, a
  // browser's timeout) takes it as it is.
  static constexpr double UntilInput = 86400;
  // The window benchmark's probe of a bare back-end (no engine) sleeps at most this long between
  // its pumps; the engine's own sleeps are not capped.
  static constexpr double MaxIdleSeconds = 0.25;
  // Addresses opened while no back-end was attached (for tests).
  void RecordOpenedUrl(std::string url) { openedUrls.push_back(std::move(url)); }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls; }

  // Drawing goes through the back-end's renderer; without one the draw phase does nothing.
  void SetRenderer(IRenderer* value) { presenter.SetRenderer(value); }
  IRenderer* GetRenderer() const { return presenter.GetRenderer(); }
  // Runs on a back-end: its renderer draws, its events feed input, focus and the screen size.
  void SetBackend(IBackend* value);
  IBackend* GetBackend() const { return backend; }
  // Set by anything that changes what the screen shows; cleared by a draw. A back-end may sleep
  // through frames in which it stays false. Default true, so the first frame draws.
  static inline bool visualDirty = true;
  int DrawCount() const { return presenter.DrawCount(); }  // frames actually drawn so far
  // Saves this frame as a PNG right after it is drawn (see ScreenCapture).
  void RequestCapture(std::string path) { presenter.RequestCapture(std::move(path)); }

  // Scenes: builders registered by index; LoadScene takes effect at the end of the frame.
  void RegisterScene(int index, std::string name, std::function<void()> build) {
    scenes.Register(index, std::move(name), std::move(build));
  }
  void LoadScene(int index) { scenes.Load(index); }
  void LoadSceneNow(int index) { scenes.LoadNow(index); }  // before the first frame, or from tests
  int ActiveSceneIndex() const { return scenes.ActiveIndex(); }

  // Every root of the loaded scene (kept objects included), in order.
  const std::vector<Transform*>& Roots() const { return graph.Roots(); }
  // Visits every scene object depth-first in sibling order (templates excluded).
  void ForEachObject(const std::function<void(GameObject*)>& visit, bool includeInactive) const {
    graph.ForEachObject(visit, includeInactive);
  }
  size_t ObjectCount() const { return graph.ObjectCount(); }

  // ---- the parts, for the engine's own code (scene objects, components, resources, renderers) ----
  SceneGraph& Graph() { return graph; }
  RoutineScheduler& Routines() { return routines; }
  FramePresenter& Presenter() { return presenter; }
  TweenRunner& Tweens() { return *tweens; }
  // Enabled colliders, for the 2D point query.
  Registry<Collider2D>& Colliders() { return colliders; }
  // Built templates and loaded data assets of this engine, by path (see Resources.h).
  struct ResourceCache;
  ResourceCache& Cache() { return *cache; }

 private:
  void SendQuit();
  // What, other than a routine or a timed wake-up, needs the next frame at once (what it is,
  // for AwakeReason); null when nothing does.
  const char* PendingWork() const;

  static inline Engine* current = nullptr;

  int screenWidth = 540;   // pixels
  int screenHeight = 960;  // pixels
  bool quitRequested = false;
  bool quitSent = false;    // OnApplicationQuit went out
  bool stepping = false;    // inside Step
  double lastTick = -1;     // back-end clock at the previous Tick, seconds; negative before the first
  double sleepAllowed = 0;  // IdleSeconds at the end of the last frame while a deadline was set, else 0
  std::vector<std::string> openedUrls;
  IBackend* backend = nullptr;

  // Declared in the order they depend on each other; the destructor takes them down by hand.
  RoutineScheduler routines;
  FramePresenter presenter;
  Registry<Collider2D> colliders;
  SceneGraph graph;
  SceneLoader scenes;
  std::unique_ptr<ResourceCache> cache;
  std::unique_ptr<TweenRunner> tweens;
};

// A scene query: the first active, enabled component of type T (kept objects included), or null.
struct Scene {
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Current().ForEachObject(
        [&](GameObject* go) {
          if (found != nullptr) return;
          for (const auto& c : go->Components()) {
            if (c->IsDestroyed()) continue;
            if (auto* hit = dynamic_cast<T*>(c.get())) {
              if (includeInactive || c->isActiveAndEnabled() || std::is_same_v<T, Transform> ||
                  std::is_base_of_v<Transform, T>) {
                found = hit;
                return;
              }
            }
          }
        },
        includeInactive);
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    Engine::Current().ForEachObject(
        [&](GameObject* go) {
          for (const auto& c : go->Components()) {
            if (c->IsDestroyed()) continue;
            if (auto* hit = dynamic_cast<T*>(c.get())) {
              if (includeInactive || c->isActiveAndEnabled() || std::is_base_of_v<Transform, T>) found.push_back(hit);
            }
          }
        },
        includeInactive);
    return found;
  }
};

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  return Scene::FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  return Scene::FindObjectsOfType<T>(includeInactive);
}

// Scene loading as game code calls it.
struct SceneManager {
  static void LoadScene(int index) { Engine::Current().LoadScene(index); }
  static int ActiveSceneIndex() { return Engine::Current().ActiveSceneIndex(); }
};
