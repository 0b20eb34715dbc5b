// The tray view: the flight of a taken tile to its slot while the tiles behind it slide, and the
// word to the level in play once everything rests. It animates what it is told; the rules of a
// take and of a settle, and the decision on the level, belong to its owner (TrayOwner).
#pragma once

#include <functional>
#include <vector>

#include "board_view/SmoothItem.h"
#include "model/GameData.h"
#include "model/Square.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SingletonMono.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/gfx/Color.h"

class GameData;
class GameObject;
class SquareView;
class Transform;
class TrayOwner;

// What a revert needs of the tray before the board is rebuilt: where each face rests.
struct TraySnapshot {
  std::vector<std::pair<int32_t, Vector3>> faces;  // face id and world position, in slot order
};

// The scene's tray view is a scene-bound singleton; its callers ask TryInstance().
class SmoothViews : public SingletonBind<SmoothViews> {
 public:
  SmoothViews() { wantsFrameCalls = false; }
  SmoothViews(const SmoothViews&) = default;

  static constexpr float Speed = 20;             // slide and flight speed, parent units per second
  static constexpr int WarnAt = 5;               // tiles in the tray from which the slots warn
  static constexpr float FlyBackSeconds = 0.3f;  // a reverted tile's flight from the tray to its cell

  Handle<GameObject> itemTemplate;            // the tray item template, carrying a SmoothItem (set in the scene)
  Handle<Transform> parent;                   // the tray's anchor: slot k at local (space x k, 0, 0) (set in the scene)
  float space = 1.3f;                         // distance between slot centres, parent units, default 1.3
  std::vector<Handle<SmoothItem>> items;      // the items shown; their order carries no meaning
  std::vector<SquareRef> shown;               // the tiles shown, slot 0 first: the board's tray and the
                                              // sets that left its count at their take, until they shrink
  std::vector<Handle<SpriteRenderer>> slots;  // the slots' warning rims, left to right (set in the scene)
  Color slotColor{1, 1, 1, 0};                // rim tint with room to spare, default unseen (set in the scene)
  Color warnColor{1, 0.78f, 0.3f, 1};         // rim tint with WarnAt tiles (set in the scene)
  Color dangerColor{1, 0.42f, 0.38f, 1};      // rim tint with one slot left (set in the scene)

  const std::vector<Handle<SmoothItem>>& Items() const { return items; }

  // Installs the level in play (a component that is a TrayOwner); null, or a component that is
  // not one, leaves the tray without an owner: taps then change nothing.
  void SetOwner(Component* owner_);
  // The owner while it lives, else null.
  TrayOwner* Owner() const;
  // The owner's board and its tray list (null without an owner or a board).
  const ::GameData* GameData() const;
  const std::vector<SquareRef>* Datas() const;

  // The take sequence for the tapped board view (called through SquareView::AddStack).
  void Add(SquareView* squareView);
  // Rebuilds the items from the board's tray, without animation (a level set up or restored).
  void Gen();
  // Destroys every item and starts an empty list.
  virtual void Reset();
  // Slides every item to its slot, waits until none moves, then runs onComplete.
  Routine RePosition(std::function<void()> onComplete);
  // The items of tiles that left the tray shrink away; SQUARE_RUBY_REMOVED tells where, and what
  // the clock gained (timeGiven seconds). The slots left then follow the board's tray.
  void RemoveItems(const std::vector<SquareRef>& removed, float timeGiven = 0);
  // Where each tray face rests now (before a revert rebuilds the tray).
  TraySnapshot Snapshot() const;
  // After a revert: each tile back on the board that was not on before flies from where its face
  // rested in the tray to its cell.
  void FlyBack(const TraySnapshot& before, const ::GameData& previous, const std::vector<SquareView*>& views);
  // The slots' tint for the tray's fill: calm, then a warning at WarnAt tiles, then danger.
  void UpdateWarning();
  // Slides the tray to rest, then tells the owner it rests (which settles and decides).
  void Rest();
  // Slides the tray to rest and tells nobody (the gaps of a settle close).
  void Slide();

 private:
  SmoothItem* NewItem(const SquareRef& data, int slot);
  void StartRePosition(bool report);
  // The cell of previous at the place of cell (a cell of the board now shown), or null.
  const Square* CellBefore(const ::GameData& previous, const Square& cell) const;

  Handle<Component> owner;  // the level in play; reads null once it is gone
};
