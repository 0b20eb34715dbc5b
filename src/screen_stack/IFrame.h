// What every stacked screen offers the stack (show, dismiss, pause, resume, its listener), and
// what the holder of a screen hears back from it.
#pragma once

#include "core/EventDispatcher.h"

class IFrame;

// Whoever holds a screen: told when the screen has shown, closed, paused or resumed.
class IFrameListener {
 public:
  virtual ~IFrameListener() = default;
  virtual void OnShown(IFrame* frame) = 0;
  virtual void OnDismissed(IFrame* frame) = 0;
  virtual void OnPaused(IFrame* frame) = 0;
  virtual void OnResumed(IFrame* frame) = 0;
};

// A stacked screen.
class IFrame {
 public:
  virtual ~IFrame() = default;
  virtual void Show(const Payload& data) = 0;
  virtual void Dismiss() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual IFrameListener* Listener() const = 0;
  virtual void SetListener(IFrameListener* value) = 0;
};
