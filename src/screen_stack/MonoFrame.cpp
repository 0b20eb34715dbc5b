// The stacked screen base: activate to show, destroy to close, and tell the holder.
#include "screen_stack/MonoFrame.h"

#include "platform/engine/GameObject.h"
#include "screen_stack/StackUI.h"

MonoFrame::MonoFrame(const MonoFrame& other) : Component(other), IFrame(other) {
  // A clone starts unheld: the stack that pushes it sets its listener.
}

IFrameListener* MonoFrame::Listener() const {
  if (listenerIsObject && listenerObject.Get() == nullptr) return nullptr;
  return listener;
}

void MonoFrame::SetListener(IFrameListener* value) {
  listener = value;
  auto* object = dynamic_cast<Object*>(value);
  listenerIsObject = object != nullptr;
  listenerObject = Handle<Object>(object);
}

void MonoFrame::Show(const Payload& data) {
  (void)data;
  gameObject->SetActive(true);
  if (IFrameListener* l = Listener()) l->OnShown(this);
}

void MonoFrame::Dismiss() {
  Object::Destroy(gameObject);
  if (IFrameListener* l = Listener()) l->OnDismissed(this);
}

void MonoFrame::OnCloseButtonClicked() { Dismiss(); }

void MonoFrame::RequestClose(const std::function<void()>& close) {
  if (closeAsked) return;
  closeAsked = true;
  if (auto* stack = dynamic_cast<StackUI*>(Listener())) {
    stack->Close(this, close);
    return;
  }
  if (close) close();
}
