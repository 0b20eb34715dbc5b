// One row of the level list: five level buttons, left to right, showing levels 5r .. 5r + 4 of
// row r; buttons past the highest level reached are hidden.
#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "screens/TableViewCell.h"

class LevelItem;
class LevelView;

class LevelViewCell : public TableViewCell {
 public:
  LevelViewCell() = default;
  LevelViewCell(const LevelViewCell& other) = default;

  std::vector<Handle<LevelItem>> levelItems;  // the row's buttons, left to right; authored
  Handle<LevelView> levelView;                // the owning list, found by Initialize

  // The base, then the LevelView on the table view's object.
  void Initialize(TableView* owner) override;
  // The base, then each button i shows level row * 5 + i, or hides past LevelMax.
  void SetIndex(int section, int row) override;
};
