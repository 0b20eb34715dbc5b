// TableViewCell: the base operations every cell shares.
#include "screens/TableViewCell.h"

#include "screens/TableView.h"

void TableViewCell::Awake() { rect = rectTransform(); }

void TableViewCell::Initialize(TableView* owner) { tableView = owner; }

void TableViewCell::SetIndex(int section, int row) {
  Section = section;
  Row = row;
}

void TableViewCell::OnRemove(bool top) { (void)top; }
