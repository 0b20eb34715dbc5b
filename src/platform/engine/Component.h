// The base of every behaviour attached to a scene object: lifecycle callbacks the engine calls,
// the enabled switch, and routines that run on the component and stop with it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class GameObject;
class Transform;
class RectTransform;

// Engine types the per-frame walks look for (the canvas draw and the pointer's raycast), one bit
// each: finding one is a test of a bit, where a dynamic_cast that fails walks the class hierarchy
// comparing type names. A type opts in with `using KindOf = Itself;` and `static constexpr
// uint32_t KindBit`, set in its constructor with SetKind; a subclass inherits its base's bit.
namespace component_kind {
inline constexpr uint32_t Graphic = 1u << 0;
inline constexpr uint32_t Canvas = 1u << 1;
inline constexpr uint32_t RectMask2D = 1u << 2;
inline constexpr uint32_t CachedPicture = 1u << 3;
}  // namespace component_kind

class Component : public Object {
 public:
  Component() = default;
  // Copies the authored state (the enabled switch and, in subclasses, their fields); the copy
  // is attached by the engine and runs its own lifecycle.
  Component(const Component& other)
      : Object(other),
        wantsFrameCalls(other.wantsFrameCalls),
        wantsGUI(other.wantsGUI),
        kinds(other.kinds),
        enabledSelf(other.enabledSelf) {}
  ~Component() override = default;

  GameObject* gameObject = nullptr;  // owner, set by the engine when attached
  Transform* transform = nullptr;    // owner's transform, set by the engine when attached

  // The component's own switch; a disabled component gets no per-frame calls and stops its routines.
  bool enabled() const { return enabledSelf; }
  void SetEnabled(bool value);
  // Enabled and on an active scene object.
  bool isActiveAndEnabled() const { return enableCalled; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  RectTransform* rectTransform() const;
  // Whether this is one of the engine types of component_kind (every bit of `bits`).
  bool IsKind(uint32_t bits) const { return (kinds & bits) == bits; }

  // Runs routine on this component: its body runs now up to its first wait, then resumes in later
  // frames. Starting on an inactive component logs an error and answers an empty Coroutine.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine& coroutine);
  void StopAllCoroutines();

 protected:
  // Lifecycle, in the order the engine calls them (see Engine.h for the frame order).
  virtual void Awake() {}       // once, when the scene object is first active
  virtual void OnEnable() {}    // each time the component becomes enabled on an active object
  virtual void Start() {}       // once, before the first Update
  virtual void Update() {}      // once per frame
  virtual void LateUpdate() {}  // once per frame, after routines and tweens
  virtual void OnDisable() {}   // each time it stops being enabled and active (also before OnDestroy)
  virtual void OnDestroy() {}   // once, when destroyed, if it ever woke
  virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }  // the window gained or lost focus
  // Once, when the game is about to quit (the window closed, SIGTERM, Application::Quit): at the
  // end of the frame that asked, or at once when asked between frames; before any OnDisable.
  virtual void OnApplicationQuit() {}
  // Immediate-mode overlay drawing (GUI::Label), on top of everything, every frame; only for
  // components that set wantsGUI in their constructor. While one is enabled every frame is drawn.
  virtual void OnGUI() {}

  // Engine parts without per-frame work (renderers, colliders, UI graphics) clear this in their
  // constructor so a scene of a few hundred tiles costs nothing per frame for them.
  bool wantsFrameCalls = true;
  bool wantsGUI = false;  // OnGUI is called (developer overlays such as a frame-time display)
  void SetKind(uint32_t bit) { kinds |= bit; }

 private:
  friend class Engine;          // focus and quit messages
  friend class FramePresenter;  // OnGUI
  friend class GameObject;
  friend class RoutineScheduler;
  friend class SceneGraph;

  uint32_t kinds = 0;         // component_kind bits of the type, copied by clones
  bool enabledSelf = true;    // the switch, copied by clones
  bool awoken = false;        // Awake has run
  bool started = false;       // Start has run
  bool enableCalled = false;  // OnEnable ran and OnDisable has not
  bool startQueued = false;   // waiting in the engine's start list
  int updateSlot = -1;        // index in the engine's update list, -1 when not listed
  int lateUpdateSlot = -1;    // index in the engine's late-update list
  int routineCount = 0;       // routines running on this component
};
