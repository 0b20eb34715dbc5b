// LevelView: finding its list and screen at start, and the scroll to the current level's row.
#include "screens/LevelView.h"

#include <algorithm>

#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "screens/SampleTableViewDataSource.h"

using Zelto::Settings;

int LevelView::CurrentCellIndex(int currentLevel) {
  const int64_t c = int64_t{currentLevel} + 1;
  const int64_t perRow = SampleTableViewDataSource::LevelsPerRow;
  const int64_t a = c / perRow + (c % perRow != 0 ? 1 : 0);
  return static_cast<int>(std::max<int64_t>(a, 0));
}

void LevelView::Start() {
  tableView = GetComponent<TableView>();
  if (!pauseUI) pauseUI = GetComponentInParent<MonoFrame>();
  ScrollToCurrentCell();
}

void LevelView::ScrollToCurrentCell() {
  TableView* list = tableView.Get();
  if (list == nullptr || !list->tableSize || list->tableSize->SectionCount() == 0) return;
  int index = CurrentCellIndex(Settings::CurrentLevel());
  // A current level past the highest reached (a store edited by hand) scrolls to the last row
  // instead of asking for an offset the list does not have.
  index = std::min(index, list->tableSize->sections.front().RowCount());
  list->ScrollToCell(index, 0);
}

int LevelView::TotalCount() const {
  const std::optional<::DataLevel> levels = Settings::DataLevel();
  return levels ? static_cast<int>(levels->gameDatas.size()) : 0;
}
