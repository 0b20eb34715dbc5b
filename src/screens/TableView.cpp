// TableView: the geometry records, the reload, the fills at either end and the reuse pools.
#include "screens/TableView.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "platform/ui/ScrollRect.h"
#include "screens/RectransformExtensions.h"
#include "screens/TableViewCell.h"

// ---- SectionSize ----------------------------------------------------------------------------

TableView::SectionSize TableView::SectionSize::Make(float top, float headerHeight, const std::vector<float>& rowHeights,
                                                    float spacing) {
  SectionSize s;
  const size_t n = rowHeights.size();
  s.Top = top;
  s.HasHeader = headerHeight > 0;
  s.rows.reserve(n + 1);
  s.rows.push_back(top);
  if (n == 0) {
    s.Bottom = top + headerHeight;
    return s;
  }
  s.rows.push_back(top + headerHeight);
  for (size_t r = 0; r + 1 < n; ++r) s.rows.push_back(s.rows[r + 1] + rowHeights[r] + spacing);
  s.Bottom = s.rows[n] + rowHeights[n - 1];
  s.ascending = std::is_sorted(s.rows.begin(), s.rows.end());
  return s;
}

float TableView::SectionSize::Offset(int index) const {
  if (index < 0 || index >= static_cast<int>(rows.size())) {
    Debug::LogError(Debug::Format("TableView: no offset {0} in a section of {1} rows",
                                  {std::to_string(index), std::to_string(RowCount())}));
    return Top;
  }
  return rows[static_cast<size_t>(index)];
}

int TableView::SectionSize::RowAt(float offset) const {
  if (offset < Top || offset > Bottom) return -2;
  if (ascending) {
    // The first entry above offset; the one before it is the largest k with rows[k] <= offset.
    const auto above = std::upper_bound(rows.begin(), rows.end(), offset);
    return static_cast<int>(above - rows.begin()) - 2;
  }
  for (int k = static_cast<int>(rows.size()) - 1; k >= 0; --k) {
    if (rows[static_cast<size_t>(k)] <= offset) return k - 1;
  }
  return -2;
}

bool TableView::SectionSize::Next(int& index) const {
  if (index >= RowCount() - 1) return false;
  ++index;
  return true;
}

bool TableView::SectionSize::Prev(int& index) const {
  if (index < 0) return false;
  --index;
  return true;
}

// ---- TableSize ------------------------------------------------------------------------------

int TableView::TableSize::SectionAt(float offset) const {
  if (sections.empty() || offset < 0 || offset > TotalHeight()) return -1;
  for (int s = LastSection(); s >= 0; --s) {
    if (sections[static_cast<size_t>(s)].Top <= offset) return s;
  }
  return -1;
}

bool TableView::TableSize::RowAt(float offset, int& section, int& row) const {
  section = SectionAt(offset);
  if (section >= 0) row = sections[static_cast<size_t>(section)].RowAt(offset);
  return section >= 0 && row >= -1;
}

float TableView::TableSize::Offset(int section, int index) const {
  if (section < 0 || section >= SectionCount()) {
    Debug::LogError(Debug::Format("TableView: no section {0} in a list of {1}",
                                  {std::to_string(section), std::to_string(SectionCount())}));
    return 0;
  }
  return sections[static_cast<size_t>(section)].Offset(index);
}

bool TableView::TableSize::Next(int& section, int& row, int stopSection, int stopRow) const {
  if (section < 0 || section >= SectionCount()) return false;
  if (row < sections[static_cast<size_t>(section)].RowCount() - 1) {
    ++row;
  } else {
    if (section >= LastSection()) return false;
    ++section;
    row = -1;
  }
  return IndexCompare(section, row, stopSection, stopRow) <= 0;
}

bool TableView::TableSize::Prev(int& section, int& row, int stopSection, int stopRow) const {
  if (section < 0 || section >= SectionCount()) return false;
  if (row >= 0) {
    --row;
  } else {
    if (section == 0) return false;
    --section;
    row = sections[static_cast<size_t>(section)].RowCount() - 1;
  }
  return IndexCompare(section, row, stopSection, stopRow) >= 0;
}

bool TableView::TableSize::FindCellRange(float startOffset, float endOffset, int& startSection, int& startRow,
                                         int& endSection, int& endRow) const {
  if (endOffset < 0 || Empty || startOffset > TotalHeight()) return false;
  if (!RowAt(startOffset, startSection, startRow)) {
    startSection = 0;
    startRow = -1;
  }
  if (!RowAt(endOffset, endSection, endRow)) {
    endSection = LastSection();
    endRow = sections.back().RowCount() - 1;
  }
  return true;
}

// ---- TableView: lifecycle -------------------------------------------------------------------

void TableView::Awake() {
  scrollRect = GetComponent<UI::ScrollRect>();
  if (!scrollRect || !scrollRect->content) {
    Debug::LogError(
        Debug::Format("TableView on \"{0}\": no scroll container with a content rectangle", {gameObject->name}));
  }
  reusableContainer = GameObject::CreateUI("Reusable Cells Container", transform);
}

void TableView::OnEnable() {
  ReloadData(false);
  if (UI::ScrollRect* scroll = scrollRect.Get()) {
    listenerId = scroll->onValueChanged.AddListener([this](Vector2 value) { OnScrolled(value); }, this);
  }
}

void TableView::Start() { StartCoroutine(AfterFirstFrame()); }

void TableView::OnDisable() {
  if (UI::ScrollRect* scroll = scrollRect.Get(); scroll != nullptr && listenerId >= 0) {
    scroll->onValueChanged.RemoveListener(listenerId);
  }
  listenerId = -1;
}

Routine TableView::AfterFirstFrame() {
  // The first frame lays the screen out and may move the content (a list scrolled to its current
  // row); one pass of the scroll handling then fits the cells to where the view really is.
  co_await WaitForEndOfFrame{};
  OnScrolled({});
}

// ---- TableView: operations ------------------------------------------------------------------

RectTransform* TableView::Content() const {
  const UI::ScrollRect* scroll = scrollRect.Get();
  return scroll != nullptr ? scroll->content.Get() : nullptr;
}

RectTransform* TableView::Viewport() const {
  const UI::ScrollRect* scroll = scrollRect.Get();
  return scroll != nullptr ? scroll->ViewRect() : nullptr;
}

int TableView::NumberOfSections() {
  AbstractTableViewDataSource* source = datasource.Get();
  return source != nullptr ? source->GetNumberOfSections(*this) : 0;
}

int TableView::NumberOfRows(int section) {
  AbstractTableViewDataSource* source = datasource.Get();
  return source != nullptr ? source->GetNumberOfRows(*this, section) : 0;
}

TableView::TableSize TableView::BuildGeometry() {
  AbstractTableViewDataSource& source = *datasource.Get();
  TableSize size;
  const int sectionCount = std::max(0, source.GetNumberOfSections(*this));
  size.sections.reserve(static_cast<size_t>(sectionCount));
  float top = 0;
  std::vector<float> heights;
  for (int s = 0; s < sectionCount; ++s) {
    int rowCount = source.GetNumberOfRows(*this, s);
    if (rowCount < 0) {
      Debug::LogWarning(Debug::Format("TableView: section {0} reports {1} rows; shown as none",
                                      {std::to_string(s), std::to_string(rowCount)}));
      rowCount = 0;
    }
    heights.assign(static_cast<size_t>(rowCount), 0);
    for (int r = 0; r < rowCount; ++r) heights[static_cast<size_t>(r)] = source.GetRowHeight(*this, s, r);
    size.sections.push_back(
        SectionSize::Make(top, source.GetHeaderHeight(*this, s), heights, source.GetRowSpacing(*this, s)));
    top = size.sections.back().Bottom;
  }
  size.Empty = std::all_of(size.sections.begin(), size.sections.end(), [](const SectionSize& s) { return s.Empty(); });
  return size;
}

void TableView::ReloadData(bool purgeCache) {
  if (!datasource) return;
  if (purgeCache) {
    for (auto& [identifier, pool] : reusableCells) {
      for (const Handle<TableViewCell>& cell : pool)
        if (cell) Object::Destroy(cell->gameObject);
    }
    reusableCells.clear();
    for (const Handle<TableViewCell>& cell : visibleCells)
      if (cell) Object::Destroy(cell->gameObject);
  } else {
    for (const Handle<TableViewCell>& cell : visibleCells) {
      if (!cell) continue;
      if (cell->reuseIdentifier.empty()) {
        Object::Destroy(cell->gameObject);
      } else {
        Cache(cell.Get());
      }
    }
  }
  visibleCells.clear();
  tableSize = BuildGeometry();

  if (RectTransform* content = Content()) {
    const Vector2 size = content->SizeDelta();
    const float total = tableSize->TotalHeight();
    content->SetSizeDelta(direction == Direction::Horizontal ? Vector2{total, size.y} : Vector2{size.x, total});
  }
  GenerateCells();
}

TableViewCell* TableView::GetReusableCell(const std::string& identifier) {
  const auto found = reusableCells.find(identifier);
  if (found == reusableCells.end()) return nullptr;
  std::vector<Handle<TableViewCell>>& pool = found->second;
  while (!pool.empty()) {
    TableViewCell* cell = pool.back().Get();
    pool.pop_back();
    if (cell != nullptr) return cell;
  }
  return nullptr;
}

void TableView::ScrollToCell(int index, int section) {
  RectTransform* content = Content();
  if (content == nullptr || !tableSize) return;
  if (section < 0 || section >= tableSize->SectionCount() || index < 0 ||
      index >= static_cast<int>(tableSize->sections[static_cast<size_t>(section)].rows.size())) {
    Debug::LogError(Debug::Format("TableView: cannot scroll to index {0} of section {1}",
                                  {std::to_string(index), std::to_string(section)}));
    return;
  }
  content->SetAnchoredPosition({content->AnchoredPosition().x, tableSize->Offset(section, index)});
}

void TableView::ScrollToBottom() {
  RectTransform* content = Content();
  const RectTransform* view = Viewport();
  if (content == nullptr || view == nullptr || !tableSize) return;
  // The viewport's own height, which is its size delta only while it is not stretched.
  content->SetAnchoredPosition({content->AnchoredPosition().x, tableSize->TotalHeight() - view->rect().height});
}

float TableView::TopOffset() const {
  const RectTransform* view = Viewport();
  const RectTransform* content = Content();
  if (view == nullptr || content == nullptr) return 0;
  const bool vertical = direction != Direction::Horizontal;
  // The leading edge: the viewport's top (vertical) or left (horizontal).
  const Vector3 corner =
      vertical ? RectransformExtensions::TopLeftCorner(*view) : RectransformExtensions::BottomLeftCorner(*view);
  const Vector3 local = content->InverseTransformPoint(view->TransformPoint(corner));
  const Rect r = content->rect();
  return vertical ? r.yMax() - local.y : local.x - r.x;
}

float TableView::BottomOffset() const {
  const RectTransform* view = Viewport();
  const RectTransform* content = Content();
  if (view == nullptr || content == nullptr) return 0;
  const bool vertical = direction != Direction::Horizontal;
  const Vector3 corner =
      vertical ? RectransformExtensions::BottomLeftCorner(*view) : RectransformExtensions::BottomRightCorner(*view);
  const Vector3 local = content->InverseTransformPoint(view->TransformPoint(corner));
  const Rect r = content->rect();
  return vertical ? r.yMax() - local.y : local.x - r.x;
}

void TableView::LogOffset() const {
  Debug::Log(Debug::Format("TableView: top offset {0}, bottom offset {1}",
                           {Debug::Str(TopOffset()), Debug::Str(BottomOffset())}));
}

void TableView::LogCorners() const {
  const RectTransform* view = Viewport();
  if (view == nullptr) return;
  const Vector3 bl = RectransformExtensions::BottomLeftCorner(*view);
  const Vector3 tr = RectransformExtensions::TopRightCorner(*view);
  Debug::Log(Debug::Format("TableView: viewport corners ({0}, {1}) to ({2}, {3})",
                           {Debug::Str(bl.x), Debug::Str(bl.y), Debug::Str(tr.x), Debug::Str(tr.y)}));
}

// ---- TableView: filling and parking ---------------------------------------------------------

void TableView::GenerateCells() {
  if (!tableSize) return;
  Index start, end;
  if (tableSize->FindCellRange(TopOffset(), BottomOffset(), start.section, start.row, end.section, end.row)) {
    FillRange(start, end, false);
  }
}

void TableView::FillRange(Index start, Index end, bool backward) {
  AbstractTableViewDataSource* source = datasource.Get();
  if (source == nullptr || !tableSize) return;
  // One step the other way first, so the first step of the loop lands on start itself.
  int section = start.section;
  int row = backward ? start.row + 1 : start.row - 1;
  while (true) {
    const bool inRange = backward ? tableSize->Prev(section, row, end.section, end.row)
                                  : tableSize->Next(section, row, end.section, end.row);
    if (!inRange) break;
    if (visibleCells.size() >= 2 && Exceesing()) break;
    TableViewCell* cell = row == -1 ? source->GetSectionHeader(*this, section) : source->GetCell(*this, section, row);
    if (cell == nullptr) continue;
    cell->SetIndex(section, row);
    AddCell(cell, tableSize->Offset(section, row + 1), backward);
  }
}

void TableView::AddCell(TableViewCell* cell, float offset, bool atFirst) {
  RectTransform* content = Content();
  if (content == nullptr) return;
  Transform* t = cell->transform;
  if (t->parent() != content) t->SetParent(content, false);
  t->SetLocalScale({1, 1, 1});
  if (RectTransform* r = t->AsRect()) {
    r->SetAnchoredPosition(direction == Direction::Horizontal ? Vector2{offset, 0} : Vector2{0, -offset});
  }
  if (atFirst) {
    visibleCells.push_front(cell);
  } else {
    visibleCells.emplace_back(cell);
  }
}

bool TableView::Exceesing() const {
  const RectTransform* view = Viewport();
  if (view == nullptr || visibleCells.empty()) return false;
  const TableViewCell* first = visibleCells.front().Get();
  const TableViewCell* last = visibleCells.back().Get();
  if (first == nullptr || last == nullptr) return false;
  // Measured in the viewport's own units, so a canvas scaled for the screen gives the same answer.
  const Vector3 a = view->InverseTransformPoint(first->transform->Position());
  const Vector3 b = view->InverseTransformPoint(last->transform->Position());
  const Rect r = view->rect();
  switch (direction) {
    case Direction::Verical:
      return a.y <= r.y || b.y >= r.yMax();
    case Direction::Horizontal:
      return a.x >= r.xMax() || b.x <= r.x;
  }
  return false;
}

void TableView::Cache(TableViewCell* cell) {
  if (cell == nullptr || cell->reuseIdentifier.empty()) return;
  std::vector<Handle<TableViewCell>>& pool = reusableCells[cell->reuseIdentifier];
  if (RectTransform* content = Content(); content != nullptr && cell->transform->parent() != content) {
    cell->transform->SetParent(content, false);
  }
  if (RectTransform* r = cell->transform->AsRect()) r->SetAnchoredPosition({ParkedX, ParkedY});
  pool.emplace_back(cell);
}

void TableView::DropDeadCells() {
  std::erase_if(visibleCells, [](const Handle<TableViewCell>& cell) { return !cell; });
}

void TableView::OnScrolled(Vector2 value) {
  (void)value;
  if (!tableSize || !datasource || tableSize->Empty) return;
  DropDeadCells();

  Index at;
  if (tableSize->RowAt(TopOffset(), at.section, at.row)) {
    while (!visibleCells.empty()) {
      TableViewCell* first = visibleCells.front().Get();
      if (TableSize::IndexCompare(first->Section, first->Row, at.section, at.row) >= 0) break;
      Cache(first);
      first->OnRemove(true);
      visibleCells.pop_front();
    }
  }
  if (tableSize->RowAt(BottomOffset(), at.section, at.row)) {
    while (!visibleCells.empty()) {
      TableViewCell* last = visibleCells.back().Get();
      if (TableSize::IndexCompare(last->Section, last->Row, at.section, at.row) <= 0) break;
      Cache(last);
      last->OnRemove(false);
      visibleCells.pop_back();
    }
  }
  if (visibleCells.empty()) {
    GenerateCells();
    return;
  }
  InsertTopCells();
  InserBottomCells();
}

void TableView::InsertTopCells() {
  Index stop;
  if (!tableSize->RowAt(TopOffset(), stop.section, stop.row)) stop = {0, -1};
  const TableViewCell* first = visibleCells.front().Get();
  if (TableSize::IndexCompare(stop.section, stop.row, first->Section, first->Row) >= 0) return;
  Index start{first->Section, first->Row};
  tableSize->Prev(start.section, start.row, stop.section, stop.row);
  FillRange(start, stop, true);
}

void TableView::InserBottomCells() {
  Index stop;
  if (!tableSize->RowAt(BottomOffset(), stop.section, stop.row)) {
    stop = {tableSize->LastSection(), tableSize->sections.back().RowCount() - 1};
  }
  const TableViewCell* last = visibleCells.back().Get();
  if (TableSize::IndexCompare(last->Section, last->Row, stop.section, stop.row) >= 0) return;
  Index start{last->Section, last->Row};
  tableSize->Next(start.section, start.row, stop.section, stop.row);
  FillRange(start, stop, false);
}
