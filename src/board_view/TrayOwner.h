// What the tray view asks of the level in play, which installs itself as the owner when it sets
// up a board: the rules of a take, the board whose tray is shown, and a word when the tray rests.
#pragma once

#include "model/GameData.h"

class SquareView;

class TrayOwner {
 public:
  virtual ~TrayOwner() = default;

  // A tapped tile view's take: the model's answer (slot -1 when the tray is full); the owner
  // empties the cell, hides the view and records the move before the tray animates it.
  virtual TakeResult TakeTile(SquareView& view) = 0;
  // The board whose tray is shown; null while there is none.
  virtual const GameData* Board() const = 0;
  // The board as it was set up, before the level's first take (null while there is none): the
  // camera frames every tile of it, so an undo never brings a tile back outside the view.
  virtual const GameData* FirstBoard() const { return Board(); }
  // Every tray item rests after a take or a Rest request: the owner settles and decides.
  virtual void TrayRested() = 0;
};
