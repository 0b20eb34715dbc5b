// The screen stack: opens a screen class from its template ("{0}/{1}", the class name twice)
// under its own canvas, piles screens up, and uncovers the one below when the top one closes.
// The number of screens on it is what stops the level clock.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screen_stack/MonoFrame.h"

class GameObject;

class StackUI final : public Component, public IFrameListener {
 public:
  StackUI() { wantsFrameCalls = false; }
  StackUI(const StackUI& other) : Component(other), IFrameListener(other) {}

  // The scene's stack, looked up on first use and kept while it lives.
  static StackUI* Instance();
  // A routine to await: it ends once no screen is on the stack (at once when none is). A screen
  // closes in a frame that draws, so the stack is looked at in the frames that run anyway and
  // the loop sleeps meanwhile.
  static Routine UntilNoScreen();

  // Opens a new screen of class T (T::ClassName names its template) and answers it, or null when
  // its template is missing (one error line: the path followed by " not found!").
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

  // Tells the current screen to close; the callback then drops it. Nothing on an empty stack.
  void Pop();
  // Closes every screen, top first, without callbacks to the stack.
  void DismissAllFrames();

  int FrameCount() const { return static_cast<int>(frames.size()); }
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

 private:
  using Picker = std::function<MonoFrame*(GameObject* root)>;
  template <class T>
  static MonoFrame* Pick(GameObject* root);
  static MonoFrame* PickAny(GameObject* root);

  MonoFrame* Open(std::string_view className, const Payload& data, bool dismissCurrent, bool pauseCurrent,
                  const Picker& pick);

  std::vector<Handle<MonoFrame>> frames;  // the screens shown, bottom first, the current one last

  int closings = 0;            // screens closed since the stack was made
  double lastClosingTime = 0;  // game seconds of the last closing
  void CountClosing();
  static inline Handle<StackUI> instance;  // the kept lookup; reads null once the stack is gone
};

// The screen component of a clone's root, as a T.
template <class T>
MonoFrame* StackUI::Pick(GameObject* root) {
  return dynamic_cast<T*>(PickAny(root));
}
