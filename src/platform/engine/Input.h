// Touch and mouse input as game code reads it, built once per frame from the raw pointer events
// that the back-end's pump (or a test) feeds in. Screen positions are pixels, origin bottom-left.
#pragma once

#include <functional>
#include <vector>

#include "platform/Vector.h"
#include "platform/gfx/Backend.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;                      // stable for the life of the touch; the mouse is 0
  Vector2 position;                      // pixels, origin bottom-left
  Vector2 deltaPosition;                 // movement since the last frame, pixels
  TouchPhase phase = TouchPhase::Began;  // what happened to this finger in this frame
  int tapCount = 1;                      // always 1 here
};

class Input {
 public:
  // ---- what game code reads ----
  static int touchCount() { return static_cast<int>(state.touches.size()); }
  // The touch with index i in this frame's list; an index out of range logs an error and
  // answers an ended touch at the origin.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches() { return state.touches; }
  static bool GetMouseButton(int button) { return button == 0 && state.mouseHeld; }
  static bool GetMouseButtonDown(int button) { return button == 0 && state.mouseDown; }
  static bool GetMouseButtonUp(int button) { return button == 0 && state.mouseUp; }
  static Vector3 mousePosition() { return {state.mousePosition.x, state.mousePosition.y, 0}; }
  // Whether function key F<number> went down in this frame (the developer tools' switches).
  static bool GetFunctionKeyDown(int number);
  static inline bool touchSupported = true;            // touches are reported (the mouse acts as touch 0)
  static inline bool simulateMouseWithTouches = true;  // the mouse button also appears as the touch with finger 0
  static inline bool multiTouchEnabled = true;         // false keeps only the first finger

  // Whether the pointer with this finger id (the mouse is 0) is over a UI element. The UI's event
  // system answers through EngineHooks::pointerOverUI; without one nothing is over UI.
  static bool IsPointerOverUI(int fingerId);

  // ---- what the back-end and tests call ----
  static void Feed(const RawPointer& event) { state.queue.push_back(event); }
  static void FeedFunctionKey(int number) { state.keyQueue.push_back(number); }
  static void SetMousePosition(Vector2 screen) {
    state.hover = screen;
    state.hoverSet = true;
  }
  // Builds this frame's touches and mouse state from the queue (the engine's input phase).
  // A finger changes phase at most once per frame: a press and a release that arrive in the same
  // frame show as Began in this frame and Ended in the next, so no tap is lost.
  static void BeginFrame();
  // No finger or button down and nothing queued: the loop may sleep until the next OS event.
  static bool Idle() { return state.queue.empty() && state.fingers.empty() && !state.mouseHeld; }
  static void Reset();

 private:
  struct Finger {
    int fingerId = 0;
    bool isMouse = false;
    Vector2 position;
    Vector2 lastPosition;
    TouchPhase phase = TouchPhase::Began;
  };
  struct State {
    std::vector<RawPointer> queue;  // events for the next frame
    std::vector<int> keyQueue;      // function keys pressed since the last frame
    std::vector<int> keysDown;      // function keys pressed in this frame
    std::vector<Finger> fingers;    // fingers down (or just lifted) this frame
    std::vector<Touch> touches;     // this frame's list
    Vector2 mousePosition;
    Vector2 hover;
    bool hoverSet = false;
    bool mouseHeld = false;
    bool mouseDown = false;
    bool mouseUp = false;
  };
  static State state;  // defined in Input.cpp
};
