// The flying icons of the win screen: stars that fly from the star row into the reward chest and
// coins that burst out and fly to the coin counter. One in the scene; it owns the items in flight
// and says when each arrives (OnStep) and when the last one has (OnComplete).
#pragma once

#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/UiEvent.h"

class GameObject;
class ItemCollect;
class Transform;
struct Sprite;

class Collector final : public Component {
 public:
  static constexpr const char* TemplatePath = "Collector/Collector";  // cloned when the scene has none
  static constexpr float BurstInterval = 0.04f;  // seconds between two items of a burst
  static constexpr float BurstSpread = 1;        // half width of the burst's square around its start, world units
  static constexpr float PopTime = 0.2f;         // seconds a burst item takes to grow to full size

  // Called on each arrival. Handlers added with an owner are dropped once the owner is destroyed,
  // so a closed screen's handler never runs on its freed objects.
  UI::UiEvent<> OnStep;
  // Called when the last item in flight has arrived; the same owner rule.
  UI::UiEvent<> OnComplete;
  Handle<GameObject> itemTemplate;  // the flying item, carrying an ItemCollect (set in the template)
  std::vector<Handle<ItemCollect>> itemCollects;  // items in flight or waiting to start, oldest first

  Collector() { wantsFrameCalls = false; }
  Collector(const Collector& other) : Component(other), itemTemplate(other.itemTemplate) {}

  // The scene's collector: the one in the scene, else a clone of TemplatePath; null (one error
  // line) when neither exists.
  static Collector* Instance();

  // A burst of count items that pop up around begin, then fly to target together (a routine on
  // the collector). World positions; icon null takes the item's default picture.
  void EffectCreate(Vector3 begin, Vector3 target, const Sprite* icon, int count, int order);
  // One item that starts at start and flies at once.
  void Create(Vector3 start, Vector3 target, const Sprite* icon, int order);
  // An item has arrived: it goes, OnStep runs, and OnComplete when none is left.
  void Remove(ItemCollect* item);

  // Adds a step handler beside the others; owner may be null (a handler that never expires).
  void AddStep(std::function<void()> handler, const Object* owner);
  // Replaces every step handler, and the completion handler, with these.
  void SetHandlers(std::function<void()> step, std::function<void()> complete, const Object* owner);

  // The point of the collector's space (camera world units) where a transform of any canvas is
  // seen on screen; a transform outside every canvas is already in world units.
  Vector3 WorldPoint(const Transform* transform) const;

 protected:
  void OnDestroy() override;

 private:
  Routine Burst(Vector3 begin, Vector3 target, const Sprite* icon, int count, int order);
  ItemCollect* Spawn(Vector3 at);

  static inline Handle<Collector> instance;  // the kept lookup
};
