// The table view's data source for the level list: sections of authored header and row templates,
// each with as many rows as the list needs to show every level reached, five to a row.
#pragma once

#include <vector>

#include "platform/engine/Handle.h"
#include "screens/TableView.h"
#include "screens/TableViewCell.h"

class SampleTableViewDataSource : public AbstractTableViewDataSource {
 public:
  struct SectionData {
    Handle<TableViewCell> header;  // template of the header cell, or none
    Handle<TableViewCell> cell;    // template of the row cell
    int numberOfRows = 0;          // authored row count; the list counts its rows from LevelMax instead
    float spacing = 0;             // gap between consecutive rows, content units
  };

  SampleTableViewDataSource() = default;
  SampleTableViewDataSource(const SampleTableViewDataSource& other) = default;

  std::vector<SectionData> data;  // one entry per section, authored

  static constexpr int LevelsPerRow = 5;  // level buttons in one row of the list

  // The rows that show levels 0 .. LevelMax, five to a row: ceil((LevelMax + 1) / 5).
  static int RowsForLevelMax(int levelMax);

  int GetNumberOfSections(TableView& tableView) override;
  // RowsForLevelMax(Settings.LevelMax), for every section.
  int GetNumberOfRows(TableView& tableView, int section) override;
  float GetHeaderHeight(TableView& tableView, int section) override;
  float GetRowHeight(TableView& tableView, int section, int row) override;
  float GetRowSpacing(TableView& tableView, int section) override;
  // A pooled or new header, its first label and its object's name set to "Header {section}".
  TableViewCell* GetSectionHeader(TableView& tableView, int section) override;
  // A pooled or new copy of the row template.
  TableViewCell* GetCell(TableView& tableView, int section, int row) override;

 private:
  const SectionData* Section(int section) const;
  // The template's size along the list's scroll axis.
  static float SizeAlong(const TableView& tableView, const TableViewCell& cell);
  // A pooled cell of the template's identifier, else a new copy (no parent) told its list.
  static TableViewCell* Take(TableView& tableView, const TableViewCell& original);

  bool reportedMissingCell = false;  // a missing row template is reported once, not on every scroll
};
