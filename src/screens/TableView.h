// A scrolling list that keeps only the cells in sight alive. The list is split into sections, each
// an optional header followed by rows; a data source gives the counts, sizes and cells. Cells that
// scroll out are parked in pools by reuse identifier and handed out again to cells coming in.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/ScrollRect.h"

class TableViewCell;
class AbstractTableViewDataSource;

// Offsets are content-local units along the scroll axis from the content's leading edge: down
// from the top edge of a vertical list, right from the left edge of a horizontal one. A position
// is (section, row), row -1 being the section's header; positions order by section, then row.
class TableView : public Component {
 public:
  enum class Direction { Verical = 0, Horizontal = 1 };

  // One section's geometry.
  struct SectionSize {
    // n + 1 offsets for n rows: rows[0] the top of the header, rows[r + 1] the top of row r.
    // Spacing lies between consecutive rows only.
    std::vector<float> rows;
    float Top = 0;           // where the section starts
    float Bottom = 0;        // where it ends (the next section's Top)
    bool HasHeader = false;  // the header height is above 0

    // The geometry of a section starting at top, from its header height, row heights and spacing.
    static SectionSize Make(float top, float headerHeight, const std::vector<float>& rowHeights, float spacing);

    int RowCount() const { return static_cast<int>(rows.size()) - 1; }
    bool Empty() const { return RowCount() == 0 && Top >= Bottom; }
    // rows[index]; an index outside rows is an error (one line) and answers Top.
    float Offset(int index) const;
    // -2 outside [Top, Bottom]; else the largest k with rows[k] <= offset, minus 1 (-1 is the
    // header band, r the band of row r and the spacing after it).
    int RowAt(float offset) const;
    // One row on (false at or past the last row) or back (false at the header).
    bool Next(int& index) const;
    bool Prev(int& index) const;

   private:
    bool ascending = true;  // rows never decrease (no negative sizes): RowAt may halve the search
  };

  // The whole list's geometry: sections edge to edge from offset 0.
  struct TableSize {
    std::vector<SectionSize> sections;  // one per section
    bool Empty = true;                  // every section is empty (also when there is none)

    // The last section's Bottom; 0 for a list without sections.
    float TotalHeight() const { return sections.empty() ? 0 : sections.back().Bottom; }
    int SectionCount() const { return static_cast<int>(sections.size()); }
    int FirstSection() const { return sections.empty() ? -1 : 0; }
    int LastSection() const { return SectionCount() - 1; }

    // s0 - s1 when the sections differ, else r0 - r1.
    static int IndexCompare(int s0, int r0, int s1, int r1) { return s0 != s1 ? s0 - s1 : r0 - r1; }
    // -1 outside [0, TotalHeight]; else the last section whose Top <= offset.
    int SectionAt(float offset) const;
    // The position at offset: true when it lies in a section's header or row band.
    bool RowAt(float offset, int& section, int& row) const;
    // rows[index] of the section; outside the geometry an error (one line), answering 0.
    float Offset(int section, int index) const;
    // One position forward (header, then rows, then the next section's header); false without
    // moving at the last row of the last section, else true while at or before the stop.
    bool Next(int& section, int& row, int stopSection, int stopRow) const;
    // One position back; false without moving at the header of section 0, else true while at or
    // after the stop.
    bool Prev(int& section, int& row, int stopSection, int stopRow) const;
    // The positions at the two offsets, falling back to the first or last position when an offset
    // lies outside the content. False when nothing lies in the range or the list is empty.
    bool FindCellRange(float startOffset, float endOffset, int& startSection, int& startRow, int& endSection,
                       int& endRow) const;
  };

  TableView() = default;
  TableView(const TableView& other) = default;

  Direction direction = Direction::Verical;        // scroll axis, authored; default vertical
  Handle<AbstractTableViewDataSource> datasource;  // feeds the list, authored
  std::deque<Handle<TableViewCell>> visibleCells;  // live cells in index order, first = lowest
  std::unordered_map<std::string, std::vector<Handle<TableViewCell>>>
      reusableCells;                     // parked cells, last parked on top
  Handle<UI::ScrollRect> scrollRect;     // the scroll container on this object
  Handle<GameObject> reusableContainer;  // "Reusable Cells Container", made at wake-up
  std::optional<TableSize> tableSize;    // the geometry of the last reload; none before

  static constexpr float ParkedX = -5000;  // anchored position of a parked cell, far out of sight
  static constexpr float ParkedY = 5000;

  // Parks or destroys the live cells (purgeCache destroys the pools too), rebuilds the geometry,
  // sizes the content and creates the cells in view. Nothing without a data source.
  void ReloadData(bool purgeCache);
  void ReloadNoPurgeCache() { ReloadData(false); }
  void ReloadAndPurgeCache() { ReloadData(true); }
  // The most recently parked cell of that identifier, taken out of its pool; null when none.
  TableViewCell* GetReusableCell(const std::string& identifier);
  // Moves the content so that Offset(section, index) is at the viewport's top (index 0 is the
  // section's top, r + 1 the top of row r), keeping x. An index outside the section is an error
  // (one line) and nothing moves.
  void ScrollToCell(int index, int section);
  // Moves the content so that its end meets the viewport's bottom, keeping x.
  void ScrollToBottom();

  int NumberOfSections();
  int NumberOfRows(int section);
  const std::deque<Handle<TableViewCell>>& VisibleCells() const { return visibleCells; }
  UI::ScrollRect* ScrollRect() const { return scrollRect.Get(); }
  // Where the viewport's leading and trailing edges fall, as content offsets.
  float TopOffset() const;
  float BottomOffset() const;
  // Developer aids: the two edge offsets and the viewport's corners as info lines.
  void LogOffset() const;
  void LogCorners() const;

  // The scroll handling: parks the cells that left the view and fills both ends. Runs on every
  // change of the scroll container (the value is not used).
  void OnScrolled(Vector2 value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  struct Index {
    int section = 0;
    int row = -1;
  };

  RectTransform* Content() const;
  RectTransform* Viewport() const;
  TableSize BuildGeometry();
  void GenerateCells();
  // Creates and places the cells from start to end (backward: from start down to end).
  void FillRange(Index start, Index end, bool backward);
  void AddCell(TableViewCell* cell, float offset, bool atFirst);
  // The live cells already reach past the far side of the viewport.
  bool Exceesing() const;
  // Puts a cell with an identifier into its pool, out of sight under the content.
  void Cache(TableViewCell* cell);
  void InsertTopCells();
  void InserBottomCells();
  // Forgets live cells that were destroyed by someone else.
  void DropDeadCells();
  Routine AfterFirstFrame();

  int listenerId = -1;  // our listener on the scroll container's change event, while enabled
};

// What feeds a table view: counts, sizes and the cell objects. Every call names the list.
class AbstractTableViewDataSource : public Component {
 public:
  AbstractTableViewDataSource() { wantsFrameCalls = false; }
  AbstractTableViewDataSource(const AbstractTableViewDataSource& other) = default;

  virtual int GetNumberOfSections(TableView& tableView) = 0;
  virtual int GetNumberOfRows(TableView& tableView, int section) = 0;
  virtual float GetHeaderHeight(TableView& tableView, int section) = 0;  // 0: no header
  virtual float GetRowHeight(TableView& tableView, int section, int row) = 0;
  virtual float GetRowSpacing(TableView& tableView, int section) = 0;
  virtual TableViewCell* GetSectionHeader(TableView& tableView, int section) = 0;  // null: none
  virtual TableViewCell* GetCell(TableView& tableView, int section, int row) = 0;
};
