// The engine core: owns every scene object, runs the frame, and schedules lifecycle calls,
// routines, tweens, drawing and destruction. One Engine exists at a time (the app or a test makes it).
//
// One frame (Engine::Step), in this order:
//   1. time       Time::* advance (scaled time capped at Time::maximumDeltaTime)
//   2. input      the back-end's events are pumped; queued pointer events become this frame's
//                 touches and mouse state; then the UI's pointer pass (EngineHooks::pointerPhase)
//                 finds what each pointer is over and sends UI pointer down/up/click/drag
//   3. dispatcher actions queued for this frame (from any thread) run
//   4. starts     Start() of every component enabled since the last frame, in enable order
//   5. Update     Update() of every active, enabled component, in enable order
//   6. routines   routines whose wait is over resume (next frame, frames, seconds, until/while)
//   7. tweens     every playing tween advances; completion callbacks run here
//   8. LateUpdate LateUpdate() of every active, enabled component
//   9. draw       only when something visible changed since the last draw (see visualDirty):
//                 sprite renderers by sorting order, then the UI overlay (EngineHooks::overlayDraw)
//  10. end of frame  routines waiting for the end of the frame resume
//  11. destroys   objects and components destroyed this frame (or whose delay ran out) get
//                 OnDisable/OnDestroy, their handles turn null, memory is freed; then a
//                 requested scene load replaces the scene.
//  12. quit       in the frame a quit was first asked for, every enabled component gets
//                 OnApplicationQuit (the game stores what it must keep); the app's loop ends.
// After a frame, IdleSeconds() tells the loop how long it may wait for an OS event before the
// next frame is needed: 0 while anything moves (a draw, a tween, a routine waiting for a frame
// or a condition, a finger down, queued work), else the time to the next timed wake-up (a
// routine's or a delayed destroy's seconds, a WakeAt request), at most MaxIdleSeconds.
// Awake and OnEnable are not frame phases: they run at once when an object becomes active
// (creation, AddComponent, SetActive(true), Instantiate under an active parent).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

class IBackend;
class IRenderer;
class Camera;
class Collider2D;
class SpriteRenderer;
class TweenRunner;

// One started routine, owned by the engine.
struct RoutineRecord {
  uint64_t id = 0;               // Coroutine id, never reused
  Component* owner = nullptr;    // the routine stops when this is disabled or destroyed
  std::coroutine_handle<> top;   // the started coroutine (owns the nested ones)
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
  RoutineWait wait;              // what the leaf waits for
  bool running = false;          // inside a resume right now
  bool finished = false;         // ended or stopped; the record is dropped after the phase
};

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
  bool HasFocus() const { return focused; }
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
  void WakeAt(double unscaledTime);
  // The longest sleep: components whose Update changes the picture without asking for a wake
  // are still seen within this time. Below Time::maximumDeltaTime, so a sleep loses no game time.
  static constexpr double MaxIdleSeconds = 0.25;
  // Frames in a row that drew nothing, needed before the loop sleeps: the frame after a change
  // may still start something.
  static constexpr int QuietFramesBeforeIdle = 2;
  // Addresses opened while no back-end was attached (for tests).
  void RecordOpenedUrl(std::string url) { openedUrls.push_back(std::move(url)); }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls; }

  // Drawing goes through the back-end's renderer; without one the draw phase does nothing.
  void SetRenderer(IRenderer* value);
  IRenderer* GetRenderer() const { return renderer; }
  // Runs on a back-end: its renderer draws, its events feed input, focus and the screen size.
  void SetBackend(IBackend* value);
  IBackend* GetBackend() const { return backend; }
  // Set by anything that changes what the screen shows; cleared by a draw. A back-end may sleep
  // through frames in which it stays false.
  static inline bool visualDirty = true;
  int DrawCount() const { return drawCount; }  // frames actually drawn so far
  // Saves this frame as a PNG right after it is drawn (see ScreenCapture).
  void RequestCapture(std::string path) { captures.push_back(std::move(path)); }

  // Scenes: builders registered by index; LoadScene takes effect at the end of the frame.
  void RegisterScene(int index, std::string name, std::function<void()> build);
  void LoadScene(int index);
  void LoadSceneNow(int index);  // before the first frame, or from tests
  int ActiveSceneIndex() const { return activeScene; }

  // Every root of the loaded scene (kept objects included), in order.
  const std::vector<Transform*>& Roots() const { return roots; }
  // Visits every scene object depth-first in sibling order (templates excluded).
  void ForEachObject(const std::function<void(GameObject*)>& visit, bool includeInactive) const;
  size_t ObjectCount() const { return objects.size(); }

  // ---- used by the engine's own parts ----
  GameObject* NewObject(std::string_view name, Transform* parent, bool rect);
  void AttachComponent(GameObject* owner, std::unique_ptr<Component> component, GameObject::CloneFn clone);
  void ReplaceTransform(GameObject* owner, std::unique_ptr<Transform> replacement);
  void OnActivationChanged(GameObject* object, bool wasActive);
  void OnEnabledChanged(Component* component);
  void Reparent(Transform* child, Transform* newParent);
  void QueueDestroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  void KeepOnLoad(Object* object);
  // Clones original under parent; with a pose, the clone's world position and rotation are set
  // before it wakes.
  GameObject* Clone(const GameObject* original, Transform* parent, const Vector3* position = nullptr,
                    const Vector3* eulerDegrees = nullptr);
  GameObject* TemplateRoot() const { return templateRoot; }
  // While a template is built, objects created without a parent go under the inactive template
  // holder, so nothing in a template wakes up.
  void BeginTemplateBuild() { ++buildingTemplates; }
  void EndTemplateBuild() { --buildingTemplates; }
  // Built templates and loaded data assets of this engine, by path (see Resources.h).
  struct ResourceCache;
  ResourceCache& Cache() { return *cache; }

  Coroutine StartRoutine(Component* owner, Routine routine);
  void StopRoutine(uint64_t id);
  void StopRoutines(Component* owner);
  bool RoutineRunning(uint64_t id) const;
  RoutineRecord* RecordFor(uint64_t id) const;

  TweenRunner& Tweens() { return *tweens; }
  int NextDrawSerial() { return ++drawSerial; }
  std::vector<Camera*> cameras;           // enabled cameras, in enable order
  std::vector<Collider2D*> colliders;     // enabled colliders
  std::vector<SpriteRenderer*> sprites;   // enabled sprite renderers
  std::vector<Component*> guiComponents;  // enabled components with wantsGUI, in enable order

 private:
  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines(bool endOfFrame);
  void Resume(RoutineRecord& record);
  void FinishRoutine(RoutineRecord& record);
  void RunDestroys();
  void SendQuit();
  // What, other than a routine, needs the next frame at once (what it is, for AwakeReason);
  // null when nothing does.
  const char* PendingWork() const;
  // Every enabled component of the active objects, as handles: a message sent to them may
  // destroy some of the others.
  std::vector<Handle<Component>> EnabledComponents() const;
  void Draw();
  void DrawSprites(const Camera& camera);
  GameObject* MakeObject(std::string_view name, bool rect);
  void ActivateTree(GameObject* object);
  void DeactivateTree(GameObject* object);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void ReleaseObject(GameObject* object);
  void RemoveFromList(std::vector<Component*>& list, int& slot);
  void CompactList(std::vector<Component*>& list, bool late);
  void CloneTree(const GameObject* source, Transform* parent,
                 std::vector<std::pair<const GameObject*, GameObject*>>& pairs);

  static inline Engine* current = nullptr;

  int screenWidth = 540;
  int screenHeight = 960;
  bool focused = true;
  bool quitRequested = false;
  bool quitSent = false;  // OnApplicationQuit went out
  bool stepping = false;  // inside Step
  double lastTick = -1;   // back-end clock at the previous Tick, seconds
  std::vector<std::string> openedUrls;
  std::vector<std::string> captures;  // PNG paths to write after this frame's draw
  IRenderer* renderer = nullptr;
  IBackend* backend = nullptr;
  int drawCount = 0;
  int quietFrames = 0;  // frames in a row that drew nothing
  double wakeAt = -1;   // earliest requested wake-up, real time; negative for none
  int buildingTemplates = 0;
  int drawSerial = 0;
  std::vector<SpriteRenderer*> drawOrder;  // scratch list of the draw pass, kept to avoid reallocation

  std::vector<std::unique_ptr<GameObject>> objects;  // every live object, templates included
  std::vector<Transform*> roots;                     // roots of the scene, in sibling order
  GameObject* templateRoot = nullptr;                // inactive holder of templates

  std::vector<Component*> updateList;      // Update order; null holes until compaction
  std::vector<Component*> lateUpdateList;  // LateUpdate order
  bool updatesRunning = false;
  std::vector<Handle<Component>> startQueue;

  std::vector<std::unique_ptr<RoutineRecord>> routines;
  uint64_t nextRoutineId = 1;

  struct PendingDestroy {
    HandleBase target;
    double at;  // game time at which it is due
  };
  std::vector<PendingDestroy> destroyQueue;
  std::vector<std::unique_ptr<GameObject>> zombieObjects;  // destroyed, freed at the end of the frame
  std::vector<std::unique_ptr<Component>> zombieComponents;

  struct SceneEntry {
    int index;
    std::string name;
    std::function<void()> build;
  };
  std::vector<SceneEntry> scenes;
  int activeScene = -1;
  int pendingScene = -1;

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
