// The base of every table view cell: its reuse identifier, its owning list, its rectangle and the
// (section, row) it currently shows. Subclasses show their content in SetIndex.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/RectTransform.h"

class TableView;

class TableViewCell : public Component {
 public:
  TableViewCell() { wantsFrameCalls = false; }
  TableViewCell(const TableViewCell& other) = default;

  std::string reuseIdentifier;  // pool name, authored; empty: the cell is never pooled
  Handle<TableView> tableView;  // the owning list, set by Initialize
  Handle<RectTransform> rect;   // the cell's rectangle, taken when the cell wakes
  int Section = 0;              // section shown, set by SetIndex
  int Row = 0;                  // row shown; -1 is the section's header

  // Keeps the owning list. Data sources call it once on every new copy of a template.
  virtual void Initialize(TableView* owner);
  // Keeps the index; subclasses then show that position's content.
  virtual void SetIndex(int section, int row);
  // The cell scrolled out: top is true when it left at the leading edge. Nothing in the base.
  virtual void OnRemove(bool top);

 protected:
  void Awake() override;
};
