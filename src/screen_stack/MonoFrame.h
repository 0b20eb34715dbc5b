// The base of every stacked screen: a component that shows by activating its scene object and
// closes by destroying it, telling its listener (the screen stack) about both.
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screen_stack/IFrame.h"

class MonoFrame : public Component, public IFrame {
 public:
  MonoFrame() { wantsFrameCalls = false; }
  MonoFrame(const MonoFrame& other);

  // The holder, or null. A listener that is a scene component reads null once it is destroyed.
  IFrameListener* Listener() const override;
  void SetListener(IFrameListener* value) override;

  // Activates the scene object, then tells the listener. The base ignores data.
  void Show(const Payload& data) override;
  // Destroys the scene object (gone at the end of the frame), then tells the listener.
  void Dismiss() override;
  void Pause() override {}
  void Resume() override {}
  // What a screen's close button is bound to: Dismiss (through the screen's own override).
  virtual void OnCloseButtonClicked();

 protected:
  // A close the screen asks for, run now: on the stack the screen is veiled against taps from now
  // until it has gone. Only the first ask closes; later ones do nothing.
  void RequestClose(const std::function<void()>& close);

 private:
  IFrameListener* listener = nullptr;  // set by the stack on push, cleared when it lets go
  Handle<Object> listenerObject;       // the listener as a scene object, when it is one
  bool listenerIsObject = false;       // listener is checked through listenerObject
  bool closeAsked = false;             // RequestClose has run once
};
