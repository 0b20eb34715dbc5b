// The flying icons of the win screen: stars that fly from the star row into the reward chest and
// coins that burst out and fly to the coin counter. One in the scene; it owns the items in flight
// and says when each arrives (OnStep) and when the last one of its kind has (OnComplete). A kind
// is the canvas order the items fly at: stars and coins each reach only their own handlers.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SingletonMono.h"

class GameObject;
class ItemCollect;
class Transform;
struct Sprite;

// A resources singleton: the scene's collector, else a clone of its template (Instance(); null
// with one error line when neither exists).
class Collector final : public SingletonResources<Collector> {
 public:
  static constexpr std::string_view TemplatePath = "Collector/Collector";  // cloned when the scene has none
  static constexpr std::string_view MissingLine =
      "Collector: none in the scene and no template at \"Collector/Collector\"; nothing flies";
  static constexpr float BurstInterval = 0.04f;  // seconds between two items of a burst
  static constexpr float BurstSpread = 1;        // half width of the burst's square around its start, world units
  static constexpr float PopTime = 0.2f;         // seconds a burst item takes to grow to full size

  // A handler of one kind of item. One added with an owner is dropped once the owner is
  // destroyed, so a closed screen's handler never runs on its freed objects.
  struct Handler {
    std::function<void()> action;
    Handle<Object> owner;  // the object whose life bounds the handler
    bool owned = false;    // owner was given
    int order = 0;         // the kind of item it answers: their canvas order
  };
  std::vector<Handler> OnStep;                    // called on each arrival of an item of the handler's kind
  std::vector<Handler> OnComplete;                // called when no item of the handler's kind is left in flight
  Handle<GameObject> itemTemplate;                // the flying item, carrying an ItemCollect (set in the template)
  std::vector<Handle<ItemCollect>> itemCollects;  // items in flight or waiting to start, oldest first

  Collector() { wantsFrameCalls = false; }
  Collector(const Collector& other) : SingletonResources<Collector>(other), itemTemplate(other.itemTemplate) {}
  Collector& operator=(const Collector&) = delete;

  // A burst of count items that pop up around begin, then fly to target together (a routine on
  // the collector). World positions; icon null takes the item's default picture.
  void EffectCreate(Vector3 begin, Vector3 target, const Sprite* icon, int count, int order);
  // One item that starts at start and flies at once.
  void Create(Vector3 start, Vector3 target, const Sprite* icon, int order);
  // An item has arrived: it goes, OnStep runs, and OnComplete when none is left.
  void Remove(ItemCollect* item);

  // Adds a step handler for items of that order beside the others; owner may be null (a handler
  // that never expires).
  void AddStep(std::function<void()> handler, const Object* owner, int order);
  // Replaces the step and completion handlers of items of that order with these.
  void SetHandlers(std::function<void()> step, std::function<void()> complete, const Object* owner, int order);
  // Handlers whose owner still lives.
  int HandlerCount() const;

  // The point of the collector's space (camera world units) where a transform of any canvas is
  // seen on screen; a transform outside every canvas is already in world units.
  Vector3 WorldPoint(const Transform* transform) const;

 private:
  Routine Burst(Vector3 begin, Vector3 target, const Sprite* icon, int count, int order);
  ItemCollect* Spawn(Vector3 at);
  static void Call(std::vector<Handler>& handlers, int order);
};
