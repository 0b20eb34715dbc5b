// The screen stack: template lookup by class name, push with pause or dismissal of the current
// screen, and the pop and resume when a screen reports it has closed.
#include "screen_stack/StackUI.h"

#include <algorithm>

#include "core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"

namespace {

// The veil's catch: a tap on a screen that is leaving stops here and does nothing, so neither
// the screen's own buttons nor anything under it hear it.
class TapSink final : public Component, public UI::IPointerDownHandler, public UI::IPointerClickHandler {
 public:
  TapSink() { wantsFrameCalls = false; }
  void OnPointerDown(UI::PointerEventData&) override {}
  void OnPointerClick(UI::PointerEventData&) override {}
};

}  // namespace

Routine StackUI::UntilNoScreen() {
  co_await SleepUntil{[] {
    const StackUI* stack = TryInstance();
    return stack == nullptr || stack->FrameCount() == 0;
  }};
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
  Change push;
  push.kind = Change::Kind::Push;
  push.frame = Handle<MonoFrame>(frame);
  push.data = data;
  push.dismissCurrent = dismissCurrent;
  push.pauseCurrent = pauseCurrent;
  pending.push_back(std::move(push));
  ++pendingPushes;
  return frame;
}

void StackUI::Pop() {
  Change pop;
  pop.kind = Change::Kind::Pop;
  pending.push_back(std::move(pop));
}

void StackUI::Close(MonoFrame* frame, const std::function<void()>& close) {
  // The veil goes on at once, so a second finger lifted in this same frame lands on it; the
  // screen starts to close at once too (its slide keeps its timing), and leaves the stack at the
  // apply point after it has gone.
  if (frame == nullptr || Leaving(frame)) return;
  leaving.emplace_back(frame);
  Veil(frame);
  if (close) close();
}

bool StackUI::Leaving(const MonoFrame* frame) const {
  return frame != nullptr &&
         std::any_of(leaving.begin(), leaving.end(), [frame](const Handle<MonoFrame>& f) { return f.Get() == frame; });
}

void StackUI::ApplyChanges() {
  // A change may queue more (a close that dismisses at once, a screen shown as another closes):
  // those apply in the same pass, up to a bound, so a screen that keeps asking cannot hold the
  // frame; what is left waits for the next frame.
  for (int round = 0; round < MaxApplyRounds && !pending.empty(); ++round) {
    std::vector<Change> now = std::move(pending);
    pending.clear();
    for (Change& change : now) Apply(change);
  }
}

void StackUI::Apply(Change& change) {
  switch (change.kind) {
    case Change::Kind::Push:
      --pendingPushes;
      Push(change);
      break;
    case Change::Kind::Pop:
      if (MonoFrame* current = Current()) current->Dismiss();
      break;
  }
}

void StackUI::Push(Change& change) {
  MonoFrame* frame = change.frame.Get();
  if (frame == nullptr) return;  // destroyed before it could show
  MonoFrame* current = Current();
  if (change.dismissCurrent && current != nullptr) {
    frames.pop_back();
    current->SetListener(nullptr);
    current->Dismiss();
  } else if (current != nullptr && change.pauseCurrent) {
    current->Pause();
  }
  frames.emplace_back(frame);
  frame->SetListener(this);
  frame->Show(change.data);
}

void StackUI::Veil(MonoFrame* frame) {
  GameObject* veil = GameObject::CreateUI("Veil", frame->transform);
  if (RectTransform* rt = veil->transform->AsRect()) {
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
  }
  veil->AddComponent<UI::Image>()->SetColor({0, 0, 0, 0});
  veil->AddComponent<TapSink>();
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
  // A screen that has gone leaves at once, not at the apply point: the screen below and the
  // level clock never wait a frame behind its slide.
  frame->SetListener(nullptr);
  CountClosing();
  Gone(dynamic_cast<MonoFrame*>(frame));
}

void StackUI::Gone(MonoFrame* closed) {
  // A screen destroyed before this apply reads null: it is gone as surely as the one named.
  const auto goneOrNull = [closed](const Handle<MonoFrame>& f) { return f.Get() == nullptr || f.Get() == closed; };
  std::erase_if(leaving, goneOrNull);
  if (!frames.empty() && goneOrNull(frames.back())) {
    frames.pop_back();
    std::erase_if(frames, goneOrNull);
    if (MonoFrame* top = Current()) top->Resume();
    return;
  }
  // A screen below the top closed itself: it leaves the stack too, or the stack would never
  // empty again and the level clock would stay stopped. The top screen is untouched.
  std::erase_if(frames, goneOrNull);
}

void StackUI::OnDestroy() {
  // The screens are children of the stack and go with it; they must not call back into it.
  for (const Handle<MonoFrame>& f : frames)
    if (MonoFrame* frame = f.Get()) frame->SetListener(nullptr);
  frames.clear();
  leaving.clear();
  pending.clear();
  pendingPushes = 0;
  SingletonBind<StackUI>::OnDestroy();
}
