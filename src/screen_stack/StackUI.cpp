// The screen stack: template lookup by class name, push with pause or dismissal of the current
// screen, and the pop and resume when a screen reports it has closed.
#include "screen_stack/StackUI.h"

#include <algorithm>

#include "core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

Routine StackUI::UntilNoScreen() {
  co_await SleepUntil{[] {
    const StackUI* stack = Instance();
    return stack == nullptr || stack->FrameCount() == 0;
  }};
}

StackUI* StackUI::Instance() {
  if (instance.Get() == nullptr) instance = Object::FindObjectOfType<StackUI>();
  return instance.Get();
}

std::string StackUI::TemplatePath(std::string_view className) {
  std::string path(className);
  path += '/';
  path += className;
  return path;
}

MonoFrame* StackUI::PickAny(GameObject* root) { return root != nullptr ? root->GetComponent<MonoFrame>() : nullptr; }

MonoFrame* StackUI::Show(std::string_view className, const Payload& data, bool dismissCurrent, bool pauseCurrent) {
  return Open(className, data, dismissCurrent, pauseCurrent, &StackUI::PickAny);
}

MonoFrame* StackUI::Open(std::string_view className, const Payload& data, bool dismissCurrent, bool pauseCurrent,
                         const Picker& pick) {
  const std::string path = TemplatePath(className);
  // Exists first, so a missing screen costs exactly one line: ours.
  GameObject* original = Resources::Exists(path) ? Resources::Load<GameObject>(path) : nullptr;
  if (original == nullptr) {
    Debug::LogError(path + " not found!");
    return nullptr;
  }
  if (pick(original) == nullptr) {
    Debug::LogError(path + " has no " + std::string(className) + " screen on its root");
    return nullptr;
  }

  GameObject* clone = Object::Instantiate(original, transform);
  MonoFrame* frame = pick(clone);

  MonoFrame* current = Current();
  if (dismissCurrent && current != nullptr) {
    frames.pop_back();
    current->SetListener(nullptr);
    current->Dismiss();
  } else if (current != nullptr && pauseCurrent) {
    current->Pause();
  }

  frames.emplace_back(frame);
  frame->SetListener(this);
  frame->Show(data);
  return frame;
}

void StackUI::Pop() {
  if (MonoFrame* current = Current()) current->Dismiss();
}

void StackUI::DismissAllFrames() {
  while (!frames.empty()) {
    MonoFrame* top = frames.back().Get();
    frames.pop_back();
    if (top == nullptr) continue;
    top->SetListener(nullptr);
    top->Dismiss();
    CountClosing();
  }
}

void StackUI::CountClosing() {
  ++closings;
  lastClosingTime = Time::time;
}

void StackUI::OnShown(IFrame*) {}
void StackUI::OnPaused(IFrame*) {}
void StackUI::OnResumed(IFrame*) {}

void StackUI::OnDismissed(IFrame* frame) {
  frame->SetListener(nullptr);
  CountClosing();
  auto* closed = dynamic_cast<MonoFrame*>(frame);
  if (!frames.empty() && frames.back().Get() == closed) {
    frames.pop_back();
    if (MonoFrame* top = Current()) top->Resume();
    return;
  }
  // A screen below the top closed itself: it leaves the stack too, or the stack would never
  // empty again and the level clock would stay stopped. The top screen is untouched.
  auto it =
      std::find_if(frames.begin(), frames.end(), [closed](const Handle<MonoFrame>& f) { return f.Get() == closed; });
  if (it != frames.end()) frames.erase(it);
}

void StackUI::OnDestroy() {
  // The screens are children of the stack and go with it; they must not call back into it.
  for (const Handle<MonoFrame>& f : frames)
    if (MonoFrame* frame = f.Get()) frame->SetListener(nullptr);
  frames.clear();
}
