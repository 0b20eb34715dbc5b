// The level list inside the pause screen: a table view of rows of five level buttons, from the
// first level up to the highest reached, scrolled at start so the current level's row is on top.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screen_stack/MonoFrame.h"
#include "screens/TableView.h"

class LevelView : public Component {
 public:
  LevelView() = default;
  LevelView(const LevelView& other) = default;

  Handle<TableView> tableView;  // the table view on this object, taken at start
  Handle<MonoFrame> pauseUI;    // the pause screen holding the list; the nearest screen above when unset

  // The offset index that brings the current level's row to the top: ceil((level + 1) / 5), at
  // least 0 (index r + 1 is the top of row r).
  static int CurrentCellIndex(int currentLevel);

  // Scrolls the list so the row of the level being played is at the top of the view.
  void ScrollToCurrentCell();
  // The number of boards in the stored DataLevel list (0 when none is stored).
  int TotalCount() const;

 protected:
  void Start() override;
};
