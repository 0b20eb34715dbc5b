// The screen stack: opens a screen class from its template ("{0}/{1}", the class name twice)
// under its own canvas, piles screens up, and uncovers the one below when the top one closes.
// The number of screens on it is what stops the level clock.
//
// Changes wait for one point of the frame: pushes and pops are queued as they are asked for and
// applied in order in the stack's LateUpdate, after input, Update, routines and tweens, so
// whatever taps, updates and routines see during a frame is the stack as the frame began. A
// screen that asks to close is veiled at once (a clear veil over it catches taps), so it takes no
// more taps however long its slide-out lasts, and it leaves the stack the moment it has gone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SingletonMono.h"
#include "screen_stack/MonoFrame.h"

class GameObject;

// The scene's stack is a scene-bound singleton: TryInstance() for callers that do without one.
class StackUI final : public SingletonBind<StackUI>, public IFrameListener {
 public:
  StackUI() = default;
  StackUI(const StackUI& other) : SingletonBind<StackUI>(other), IFrameListener(other) {}

  // A routine to await: it ends once no screen is on the stack (at once when none is). A screen
  // closes in a frame that draws, so the stack is looked at in the frames that run anyway and
  // the loop sleeps meanwhile.
  static Routine UntilNoScreen();

  // Opens a new screen of class T (T::ClassName names its template) and answers it, or null when
  // its template is missing (one error line: the path followed by " not found!"). The screen is
  // made at once (the caller may fill it in) and shows at the frame's apply point.
  template <class T>
  T* Show(const Payload& data = {}, bool dismissCurrent = false, bool pauseCurrent = true) {
    MonoFrame* opened = Open(T::ClassName, data, dismissCurrent, pauseCurrent,
                             [](GameObject* root) -> MonoFrame* { return Pick<T>(root); });
    return static_cast<T*>(opened);
  }
  // The same, handing the new screen back through frame so the caller fills it in after it shows.
  template <class T>
  void Show(T*& frame, const Payload& data = {}, bool dismissCurrent = false, bool pauseCurrent = true) {
    frame = Show<T>(data, dismissCurrent, pauseCurrent);
  }
  // Opens a screen by class name, for screens this target does not know the type of (the win,
  // lose and pause screens).
  MonoFrame* Show(std::string_view className, const Payload& data = {}, bool dismissCurrent = false,
                  bool pauseCurrent = true);

  // Tells the current screen to close, at the apply point; the callback then drops it. Nothing
  // on an empty stack.
  void Pop();
  // A screen asks to close: it is veiled against taps and told to close (through close) at once,
  // and leaves the stack at the apply point once it has gone. Asked twice, it closes once.
  void Close(MonoFrame* frame, const std::function<void()>& close);
  // Applies every queued change now, in order (the frame's LateUpdate calls it).
  void ApplyChanges();
  // A screen that asked to close and has not gone yet.
  bool Leaving(const MonoFrame* frame) const;
  // Closes every screen, top first, without callbacks to the stack.
  void DismissAllFrames();

  // Screens on the stack, and those opened this frame that show at the apply point: a screen
  // asked for stops the clock from the frame it was asked for.
  int FrameCount() const { return static_cast<int>(frames.size()) + pendingPushes; }
  // Screens closed so far, and the game time (seconds) of the last closing: what waits for the
  // player's attention (the booster reminder) counts its idle time from there.
  int Closings() const { return closings; }
  double LastClosingTime() const { return lastClosingTime; }
  // The top screen, or null when the stack is empty.
  MonoFrame* Current() const { return frames.empty() ? nullptr : frames.back().Get(); }
  // The stack itself, bottom first.
  std::vector<Handle<MonoFrame>>& GetFrames() { return frames; }

  // The template path of a screen class: "{0}/{1}" with the class name twice.
  static std::string TemplatePath(std::string_view className);

  void OnShown(IFrame* frame) override;
  void OnDismissed(IFrame* frame) override;
  void OnPaused(IFrame* frame) override;
  void OnResumed(IFrame* frame) override;

 protected:
  void OnDestroy() override;
  void LateUpdate() override { ApplyChanges(); }

 private:
  struct Change {
    enum class Kind { Push, Pop };
    Kind kind = Kind::Push;
    Handle<MonoFrame> frame;      // the screen it concerns (none for Pop: the top when applied)
    Payload data;                 // Push: what the screen shows
    bool dismissCurrent = false;  // Push: the top screen closes instead of pausing
    bool pauseCurrent = true;     // Push: the top screen pauses
  };
  static constexpr int MaxApplyRounds = 8;  // passes of one apply over changes that queue more
  void Apply(Change& change);
  void Push(Change& change);
  void Gone(MonoFrame* closed);
  static void Veil(MonoFrame* frame);

  using Picker = std::function<MonoFrame*(GameObject* root)>;
  template <class T>
  static MonoFrame* Pick(GameObject* root);
  static MonoFrame* PickAny(GameObject* root);

  MonoFrame* Open(std::string_view className, const Payload& data, bool dismissCurrent, bool pauseCurrent,
                  const Picker& pick);

  std::vector<Handle<MonoFrame>> frames;   // the screens shown, bottom first, the current one last
  std::vector<Change> pending;             // changes asked for since the last apply, in order
  std::vector<Handle<MonoFrame>> leaving;  // screens whose close was applied, until they are gone
  int pendingPushes = 0;                   // Push changes in pending

  int closings = 0;            // screens closed since the stack was made
  double lastClosingTime = 0;  // game seconds of the last closing
  void CountClosing();
};

// The screen component of a clone's root, as a T.
template <class T>
MonoFrame* StackUI::Pick(GameObject* root) {
  return dynamic_cast<T*>(PickAny(root));
}
