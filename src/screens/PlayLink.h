// The calls the gameplay screen makes into the level in play (the three boosters and whether
// they can act) and into the level flow (skip): by default the scene's Game and its SubGame
// (with none, nothing can act and the buttons only report their presses); tests install their own.
#pragma once

class PlayLink {
 public:
  virtual ~PlayLink() = default;
  virtual bool Hint() = 0;       // moves the hint tiles into the tray; false when there are none
  virtual void Shuffle() = 0;    // re-deals the faces on the board
  virtual bool Revert() = 0;     // takes back the last change; false with no earlier state
  virtual bool CanHint() = 0;    // a level is in play and the board has a hint to give
  virtual bool CanRevert() = 0;  // the undo history holds an earlier state
  virtual void Skip() = 0;       // the level counts as passed and the next one loads

  // The link in force; never null.
  static PlayLink& Current();
  // Installs link (not owned; it must outlive its use), or the scene's level flow for nullptr.
  static void Install(PlayLink* link);
};
