// One flying icon of the collector: a picture on a canvas of its own (its sorting order ranks it
// over the screens), flying straight to its target at a speed drawn once, then reporting arrival.
#pragma once

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Collector;
class GameObject;
struct Sprite;
namespace UI {
class Canvas;
class Image;
}  // namespace UI

class ItemCollect final : public Component {
 public:
  static constexpr float ArriveDistance = 0.1f;  // world units in the plane at which the item has arrived

  Handle<UI::Image> image;  // the picture (set in the template)
  float moveSpeedMin = 8;   // flight speed range, world units per second, defaults 8 and 12
  float moveSpeedMax = 12;
  const Sprite* iconDefault = nullptr;  // shown when no picture is given (set in the template)
  Handle<UI::Canvas> canvas;            // the item's own canvas; its sorting order ranks the item
  Handle<GameObject> effect;            // a trail shown only on items started with the effect flag
  Handle<Collector> collector;          // the owner, told on arrival
  const Sprite* icon = nullptr;         // the given picture, or null
  Vector3 target;                       // where the item flies, world units
  int order = 0;                        // the canvas order it flies at, which is also its kind

  ItemCollect() { wantsFrameCalls = false; }
  ItemCollect(const ItemCollect& other) = default;

  // Stores the values, ranks the item at rank (its order), shows the effect only when hasEffect, shows icon
  // (else iconDefault) at its own size, and starts the flight when run.
  void Initialize(Collector* owner, const Sprite* picture, Vector3 to, int rank, bool run, bool hasEffect);
  // Starts the flight; an item already flying keeps its one flight.
  void Run();
  bool Flying() const { return flying; }

 private:
  Routine Fly();

  bool flying = false;  // the flight routine has started
};
