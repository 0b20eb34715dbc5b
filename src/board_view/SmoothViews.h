// The tray view: the take sequence of a tapped tile (model first, then the flight to its slot
// while the tiles behind it slide), and the settle once everything rests: sets of three leave,
// the clock gains time, and the level is won or lost.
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
class SubGame;
class Transform;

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
  // The play component of the current game, its board and its tray list (null / empty without).
  ::SubGame* SubGame() const;
  ::GameData* GameData() const;
  const std::vector<SquareRef>* Datas() const;

  // The take sequence for the tapped board view (called through SquareView::AddStack).
  void Add(SquareView* squareView);
  // Rebuilds the items from the model's tray, without animation (a level set up or restored).
  void Gen();
  // Destroys every item and starts an empty list.
  virtual void Reset();
  // Slides every item to its slot, waits until none moves, then runs onComplete.
  Routine RePosition(std::function<void()> onComplete);
  // The settle: complete sets leave, the clock gains time, then the level may be won or lost.
  void Remove(const SquareRef& data);
  // Recomputes the cover flags and re-tints every board view.
  void UpdateSquare();
  // Slides the tray to rest and runs the settle again: for a state that came back to Playing
  // (after a revive) or a board restored with an empty board or a full tray.
  void Recheck();

 protected:
  void OnDestroy() override;

 private:
  SmoothItem* NewItem(const SquareRef& data, int slot);
  void StartRePosition(bool settle);

  static inline Handle<SmoothViews> instance;  // the kept lookup
};
