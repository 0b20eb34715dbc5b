// One tile shown in the tray: its face and body pictures, the tray tile it stands for, and a
// straight-line move at constant speed that tells when it has arrived.
#pragma once

#include <functional>

#include "model/Square.h"
#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SpriteRenderer.h"

class SmoothViews;

class SmoothItem : public Component {
 public:
  SmoothItem() { wantsFrameCalls = false; }
  SmoothItem(const SmoothItem&) = default;

  static constexpr int BaseOrder = 5000;  // body rank of slot 0; the face draws one above

  Handle<SpriteRenderer> image;  // the face picture (set in the template)
  Handle<SpriteRenderer> bg;     // the tile body (set in the template)
  SquareRef data;                // the tray tile shown (the model's copy, shared with its tray list)
  bool Moving = true;            // a move runs; a new item counts as moving until its first move ends
  Handle<SmoothViews> view;      // the owner

  const SquareRef& Data() const { return data; }

  // Stores data and view, shows data's face and takes the ranks of slot order.
  virtual void UpdateUI(SmoothViews* view_, SquareRef data_, int order);
  // Face rank 5001 + order, body rank 5000 + order.
  void SetOrder(int order);
  // Stops every routine of the item and moves its local position straight to target at speed
  // (parent units per second), never past it; onComplete runs on arrival.
  void MoveTo(Vector3 target, float speed, std::function<void()> onComplete = nullptr);
  // Shrinks to half size in 0.1 s, then the item's scene object is destroyed.
  void Destroy();

 private:
  Routine Move(Vector3 target, float speed, std::function<void()> onComplete);
};
