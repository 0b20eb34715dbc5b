// The tray view: the flight of a taken tile to its slot while the tiles behind it slide, and the
// word to the level in play once everything rests. It animates what it is told; the rules of a
// take and of a settle, and the decision on the level, belong to its owner (TrayOwner).
#pragma once

#include <functional>
#include <vector>

#include "board_view/SmoothItem.h"
#include "model/Square.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameData;
class GameObject;
class SquareView;
class Transform;
class TrayOwner;

class SmoothViews : public Component {
 public:
  SmoothViews() { wantsFrameCalls = false; }
  SmoothViews(const SmoothViews&) = default;

  static constexpr float Speed = 20;  // slide and flight speed, parent units per second

  Handle<GameObject> itemTemplate;        // the tray item template, carrying a SmoothItem (set in the scene)
  Handle<Transform> parent;               // the tray's anchor: slot k at local (space x k, 0, 0) (set in the scene)
  float space = 1.3f;                     // distance between slot centres, parent units, default 1.3
  std::vector<Handle<SmoothItem>> items;  // the items shown; their order carries no meaning

  // The scene's tray view, looked up on first use and kept while it lives.
  static SmoothViews* Instance();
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
  // The items of tiles that left the tray shrink away.
  void RemoveItems(const std::vector<SquareRef>& removed);
  // Slides the tray to rest, then tells the owner it rests (which settles and decides).
  void Rest();
  // Slides the tray to rest and tells nobody (the gaps of a settle close).
  void Slide();

 protected:
  void OnDestroy() override;

 private:
  SmoothItem* NewItem(const SquareRef& data, int slot);
  void StartRePosition(bool report);

  Handle<Component> owner;                     // the level in play; reads null once it is gone
  static inline Handle<SmoothViews> instance;  // the kept lookup
};
