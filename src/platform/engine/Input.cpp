// Turns queued raw pointer events into this frame's touch list and mouse state.
#include "platform/engine/Input.h"

#include <algorithm>

#include "core/Debug.h"
#include "platform/engine/EngineHooks.h"

Input::State Input::state;

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    Debug::LogError(Debug::Format("Input.GetTouch: index {0} is out of range ({1} touches)",
                                  {Debug::Str(index), Debug::Str(touchCount())}));
    Touch none;
    none.phase = TouchPhase::Ended;
    return none;
  }
  return state.touches[static_cast<size_t>(index)];
}

bool Input::IsPointerOverUI(int fingerId) {
  return EngineHooks::pointerOverUI ? EngineHooks::pointerOverUI(fingerId) : false;
}

bool Input::GetFunctionKeyDown(int number) {
  return std::find(state.keysDown.begin(), state.keysDown.end(), number) != state.keysDown.end();
}

void Input::BeginFrame() {
  state.keysDown.clear();
  state.keysDown.swap(state.keyQueue);
  // Fingers that ended last frame are gone; the rest stand still unless an event says otherwise.
  std::erase_if(state.fingers,
                [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
  for (Finger& f : state.fingers) {
    f.lastPosition = f.position;
    f.phase = TouchPhase::Stationary;
  }
  state.mouseDown = false;
  state.mouseUp = false;

  std::vector<RawPointer> pending;
  pending.swap(state.queue);
  std::vector<std::pair<int, bool>> deferred;  // fingers whose remaining events wait for the next frame
  for (const RawPointer& e : pending) {
    const auto key = std::make_pair(e.fingerId, e.isMouse);
    // Once one event of a finger waits, its later ones wait too, so their order is kept.
    if (std::find(deferred.begin(), deferred.end(), key) != deferred.end()) {
      state.queue.push_back(e);
      continue;
    }
    auto it = std::find_if(state.fingers.begin(), state.fingers.end(),
                           [&](const Finger& f) { return f.fingerId == e.fingerId && f.isMouse == e.isMouse; });
    if (it == state.fingers.end()) {
      if (e.kind != RawPointer::Kind::Down) continue;  // a move or release of a finger we never saw go down
      if (!multiTouchEnabled && !e.isMouse &&
          std::any_of(state.fingers.begin(), state.fingers.end(), [](const Finger& f) { return !f.isMouse; })) {
        continue;
      }
      Finger f;
      f.fingerId = e.fingerId;
      f.isMouse = e.isMouse;
      f.position = f.lastPosition = e.screenPos;
      f.phase = TouchPhase::Began;
      state.fingers.push_back(f);
      continue;
    }
    const bool free = it->phase == TouchPhase::Stationary || it->phase == TouchPhase::Moved;
    if (!free) {  // it began or ended in this frame already
      deferred.push_back(key);
      state.queue.push_back(e);
      continue;
    }
    switch (e.kind) {
      case RawPointer::Kind::Down:
        // A second press without a release: the old touch ends now, the new one begins next frame.
        it->phase = TouchPhase::Ended;
        deferred.push_back(key);
        state.queue.push_back(e);
        break;
      case RawPointer::Kind::Move:
        it->position = e.screenPos;
        it->phase = TouchPhase::Moved;
        break;
      case RawPointer::Kind::Up:
        it->position = e.screenPos;
        it->phase = TouchPhase::Ended;
        break;
      case RawPointer::Kind::Cancel:
        it->position = e.screenPos;
        it->phase = TouchPhase::Canceled;
        break;
    }
  }

  state.touches.clear();
  state.mouseHeld = false;
  for (const Finger& f : state.fingers) {
    if (f.isMouse) {
      state.mousePosition = f.position;
      state.mouseHeld = f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled;
      state.mouseDown = f.phase == TouchPhase::Began;
      state.mouseUp = f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
      if (!simulateMouseWithTouches) continue;
    }
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    t.deltaPosition = f.position - f.lastPosition;
    t.phase = f.phase;
    state.touches.push_back(t);
  }
  if (!state.mouseHeld && state.hoverSet && !state.mouseUp) state.mousePosition = state.hover;
  state.hoverSet = false;
}

void Input::Reset() {
  state = State{};
  touchSupported = true;
  simulateMouseWithTouches = true;
  multiTouchEnabled = true;
}
