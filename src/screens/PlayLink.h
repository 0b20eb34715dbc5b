// The one way screens reach the level in play and the level flow: the boosters and whether they
// can act, the level changes the end and pause screens ask for, the revive, and what the win
// screen reads of the last win. The level flow installs its link when the scene is built; with
// none installed nothing can act and the buttons only report their presses. Tests install their own.
#pragma once

#include <optional>
#include <vector>

#include "platform/Vector.h"

class SquareView;
struct Sprite;
class TimeCountDown;

class PlayLink {
 public:
  virtual ~PlayLink() = default;
  virtual bool Hint() = 0;       // moves the hint tiles into the tray; false when there are none
  virtual void Shuffle() = 0;    // re-deals the faces on the board
  virtual bool Revert() = 0;     // takes back the last change; false with no earlier state
  virtual bool CanHint() = 0;    // a level is in play and the board has a hint to give
  virtual bool CanRevert() = 0;  // the undo history holds an earlier state
  virtual void Skip() = 0;       // the level counts as passed and the next one loads
  // A booster button's press: the stock pays one for the booster's effect, both in one commit;
  // false and nothing spent when the stock is empty or the booster cannot act.
  virtual bool UseHint() { return false; }
  virtual bool UseShuffle() { return false; }
  virtual bool UseRevert() { return false; }

  virtual void Next() {}    // the level after the one just won (the win screen's Next)
  virtual void Replay() {}  // the level just won, dealt afresh (the win screen's Replay)
  virtual void Reload() {}  // the current level afresh (the lose and pause screens' Replay)
  // Leaves the level in play for level, from its first board, as the current level (the level
  // list); false when no level flow is there to play it, and then nothing is written.
  virtual bool PlayLevel(int level) {
    (void)level;
    return false;
  }
  virtual void Revive() {}                // the revive after a watched video
  virtual void StoreBoard() {}            // stores the board in play (before the scene is rebuilt)
  virtual int StarOffset() { return 0; }  // stars the last win added beyond the level's best
  virtual void ClearStarOffset() {}       // the win screen has shown them
  virtual float PlayTime() { return 0; }  // seconds played in the current level
  // The rating prompt's timer of the running game; null without one.
  virtual TimeCountDown* RateTimer() { return nullptr; }
  // A level is in play (the game state is Playing): what the booster reminder waits for.
  virtual bool InPlay() { return false; }
  // The tile views of the level in play, in build order (shown or not); empty without one.
  virtual std::vector<SquareView*> SquareViews() { return {}; }
  // The tile a new player is pointed at (the leftmost of the highest row of shown tiles that may
  // be taken) and where it stands in the world; null / none without one.
  virtual SquareView* FirstTile() { return nullptr; }
  virtual std::optional<Vector3> FirstTilePosition() { return std::nullopt; }
  // Where a tile view stands in the world; none for null.
  virtual std::optional<Vector3> PositionOf(const SquareView* view) {
    (void)view;
    return std::nullopt;
  }
  // The face picture of each tile in the tray, in slot order (null for a face without one).
  virtual std::vector<const Sprite*> TrayFaces() { return {}; }

  // The link in force; never null.
  static PlayLink& Current();
  // Installs link (not owned; it must outlive its use); nullptr puts back the one installed by
  // InstallDefault, else a link that does nothing.
  static void Install(PlayLink* link);
  // The link that nullptr restores: the level flow's, set when the scene is built.
  static void InstallDefault(PlayLink* link);
};
