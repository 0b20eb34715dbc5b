// The calls the gameplay screen makes into the level in play (the three boosters and whether
// they can act) and into the level flow (skip). The level flow installs its own; with none
// installed nothing can act, so the buttons only report their presses.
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

  // The link in force; never null (a link that can do nothing when none is installed).
  static PlayLink& Current();
  // Installs link (not owned; it must outlive its use), or the do-nothing link for nullptr.
  static void Install(PlayLink* link);
};
