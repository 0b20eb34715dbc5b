// SampleTableViewDataSource: counts from the level reached, sizes from the templates, cells from
// the list's pools before new copies.
#include "screens/SampleTableViewDataSource.h"

#include <cstdint>
#include <string>

#include "core/Debug.h"
#include "persistence/Settings.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

int SampleTableViewDataSource::RowsForLevelMax(int levelMax) {
  const int64_t levels = int64_t{levelMax} + 1;  // no overflow at the largest stored value
  return static_cast<int>(levels / LevelsPerRow + (levels % LevelsPerRow != 0 ? 1 : 0));
}

const SampleTableViewDataSource::SectionData* SampleTableViewDataSource::Section(int section) const {
  if (section < 0 || section >= static_cast<int>(data.size())) return nullptr;
  return &data[static_cast<size_t>(section)];
}

float SampleTableViewDataSource::SizeAlong(const TableView& tableView, const TableViewCell& cell) {
  const RectTransform* r = cell.transform->AsRect();
  if (r == nullptr) return 0;
  const Vector2 size = r->Size();
  return tableView.direction == TableView::Direction::Horizontal ? size.x : size.y;
}

TableViewCell* SampleTableViewDataSource::Take(TableView& tableView, const TableViewCell& original) {
  if (TableViewCell* pooled = tableView.GetReusableCell(original.reuseIdentifier)) return pooled;
  TableViewCell* copy = Object::Instantiate(&original);
  if (copy != nullptr) copy->Initialize(&tableView);
  return copy;
}

int SampleTableViewDataSource::GetNumberOfSections(TableView&) { return static_cast<int>(data.size()); }

int SampleTableViewDataSource::GetNumberOfRows(TableView&, int) { return RowsForLevelMax(Zelto::Settings::LevelMax()); }

float SampleTableViewDataSource::GetHeaderHeight(TableView& tableView, int section) {
  const SectionData* s = Section(section);
  return s != nullptr && s->header ? SizeAlong(tableView, *s->header) : 0;
}

float SampleTableViewDataSource::GetRowHeight(TableView& tableView, int section, int) {
  const SectionData* s = Section(section);
  return s != nullptr && s->cell ? SizeAlong(tableView, *s->cell) : 0;
}

float SampleTableViewDataSource::GetRowSpacing(TableView&, int section) {
  const SectionData* s = Section(section);
  return s != nullptr ? s->spacing : 0;
}

TableViewCell* SampleTableViewDataSource::GetSectionHeader(TableView& tableView, int section) {
  const SectionData* s = Section(section);
  if (s == nullptr || !s->header) return nullptr;
  TableViewCell* header = Take(tableView, *s->header);
  if (header == nullptr) return nullptr;
  const std::string title = Debug::Format("Header {0}", {std::to_string(section)});
  if (auto* label = header->GetComponentInChildren<UI::Text>(true)) label->SetText(title);
  header->gameObject->name = title;
  return header;
}

TableViewCell* SampleTableViewDataSource::GetCell(TableView& tableView, int section, int) {
  const SectionData* s = Section(section);
  if (s == nullptr || !s->cell) {
    if (reportedMissingCell) return nullptr;
    reportedMissingCell = true;
    Debug::LogError(
        Debug::Format("SampleTableViewDataSource: section {0} has no row template", {std::to_string(section)}));
    return nullptr;
  }
  return Take(tableView, *s->cell);
}
