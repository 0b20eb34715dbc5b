// The speech bubble of the gameplay screen: a text and a pointer shown at a point of the board
// for a while, moved sideways so the bubble stays on the canvas while the pointer keeps its aim.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/EventDispatcher.h"
#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SingletonMono.h"

namespace UI {
class Canvas;
class Text;
}  // namespace UI

// The scene's tooltip is a scene-bound singleton, found on its inactive object too; its callers
// ask TryInstance().
class Tooltip final : public SingletonBind<Tooltip> {
 public:
  using Complete = std::function<void()>;     // called once the bubble hides after a Show
  static constexpr float NoFloor = -1e9f;     // a clearAbove that asks for nothing
  static constexpr float FloorGap = 8;        // canvas units between a raised bubble and its line
  static constexpr bool FindInactive = true;  // the bubble's object may be hidden when it is first asked for

  Handle<RectTransform> tooltip;  // the bubble; its object is shown and hidden (set in the template)
  Handle<UI::Text> content;       // the bubble's text (set in the template)
  Handle<RectTransform> point;    // the pointer under the bubble, shown and hidden with it (set in the template)

  Tooltip() { wantsFrameCalls = false; }
  Tooltip(const Tooltip& other) = default;

  // Shows text pointed at the board's world position target for time seconds, then hides and
  // calls complete (when given). Ignored while the bubble is shown: a tip is never replaced.
  // clearAbove (screen pixels from the bottom, default none) is a line the bubble keeps above:
  // the bubble rises over it while the pointer stays on the target, so a tip for a button under
  // the tray never covers the tray.
  void Show(const std::string& text, Vector3 target, float time, Complete complete = {}, float clearAbove = NoFloor);
  // Hides the bubble and the pointer at once and stops a showing in progress; data is ignored.
  void Reset(const Payload& data = {});
  // The bubble is on screen (from a Show until it hides).
  bool Visible() const;

  // The sideways shift that keeps a bubble spanning left..right (canvas units from the canvas
  // centre) on a canvas of width canvasWidth: negative when it sticks out on the right.
  static float ClampShift(float left, float right, float canvasWidth);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Showing(std::string text, Vector3 target, float time, Complete complete, float clearAbove);
  void SetShown(bool shown);
  // Lifts the bubble (not the pointer) until its bottom edge is FloorGap above clearAbove.
  static void RaiseOver(RectTransform& bubble, const UI::Canvas& canvas, float clearAbove);
  // The canvas point (anchored position from the canvas centre) of a board world position.
  Vector2 CanvasPoint(Vector3 world) const;
  const UI::Canvas* RootCanvas() const;

  bool showing = false;               // a Show is in progress (the bubble is up)
  std::optional<Vector2> bubbleHome;  // the bubble's authored place over the pointer, read on first show
};
