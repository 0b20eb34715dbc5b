// LevelViewCell: which levels a row shows.
#include "screens/LevelViewCell.h"

#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "screens/LevelItem.h"
#include "screens/LevelView.h"
#include "screens/SampleTableViewDataSource.h"
#include "screens/TableView.h"

void LevelViewCell::Initialize(TableView* owner) {
  TableViewCell::Initialize(owner);
  levelView = owner != nullptr ? owner->GetComponent<LevelView>() : nullptr;
}

void LevelViewCell::SetIndex(int section, int row) {
  TableViewCell::SetIndex(section, row);
  const int levelMax = Zelto::Settings::LevelMax();
  for (size_t i = 0; i < levelItems.size(); ++i) {
    LevelItem* item = levelItems[i].Get();
    if (item == nullptr) continue;
    // Always five levels to a row, whatever the number of buttons authored.
    const int level = row * SampleTableViewDataSource::LevelsPerRow + static_cast<int>(i);
    if (level > levelMax) {
      item->gameObject->SetActive(false);
      continue;
    }
    item->gameObject->SetActive(true);
    item->ScrollCellIndex(this, level);
  }
}
