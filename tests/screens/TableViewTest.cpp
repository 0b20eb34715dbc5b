// The table view: section and list geometry, walking positions, and a live list on the engine that
// creates only the cells in view, parks the ones that scroll out and hands them out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/ScrollRect.h"
#include "screens/FixCellView.h"
#include "screens/TableView.h"
#include "screens/TableViewCell.h"
#include "support/TestHarness.h"

namespace {

using Section = TableView::SectionSize;
using Table = TableView::TableSize;

std::vector<float> Rows(int count, float height) { return std::vector<float>(static_cast<size_t>(count), height); }

Table MakeTable(const std::vector<std::tuple<float, std::vector<float>, float>>& sections) {
  Table t;
  float top = 0;
  for (const auto& [header, heights, spacing] : sections) {
    t.sections.push_back(Section::Make(top, header, heights, spacing));
    top = t.sections.back().Bottom;
  }
  t.Empty = std::all_of(t.sections.begin(), t.sections.end(), [](const Section& s) { return s.Empty(); });
  return t;
}

// ---- geometry -------------------------------------------------------------------------------

TEST(TableViewGeometry, SectionRowsAndBounds) {
  struct Case {
    const char* what;
    float header;
    int rowCount;
    std::vector<float> rows;
    float bottom;
    bool empty;
  };
  const std::vector<Case> cases = {
      //  what                 header  rows  rows array                                  bottom  empty
      {"7 rows, no header", 0, 7, {0, 0, 110, 220, 330, 440, 550, 660}, 760, false},
      {"7 rows, header 50", 50, 7, {0, 50, 160, 270, 380, 490, 600, 710}, 810, false},
      {"header only", 40, 0, {0}, 40, false},
      {"nothing", 0, 0, {0}, 0, true},
      {"one row", 0, 1, {0, 0}, 100, false},
  };
  for (const Case& c : cases) {
    const Section s = Section::Make(0, c.header, Rows(c.rowCount, 100), 10);
    EXPECT_EQ(s.rows, c.rows) << c.what;
    EXPECT_FLOAT_EQ(s.Bottom, c.bottom) << c.what;
    EXPECT_EQ(s.Empty(), c.empty) << c.what;
    EXPECT_EQ(s.RowCount(), c.rowCount) << c.what;
  }
}

TEST(TableViewGeometry, RowAtBands) {
  const Section withHeader = Section::Make(0, 50, Rows(3, 100), 10);  // rows 0, 50, 160, 270; bottom 370
  const Section headerOnly = Section::Make(0, 40, {}, 0);
  //      offset  header+3 rows  header only
  const std::vector<std::tuple<float, int, int>> cases = {
      {-1, -2, -2},     // above the section
      {0, -1, -1},      // the header band starts at Top
      {39, -1, -1},     // inside both headers
      {49.9f, -1, -2},  // past the lone header's end
      {50, 0, -2},      // row 0 starts under the header, no spacing between them
      {155, 0, -2},     // the spacing after row 0 counts as row 0
      {160, 1, -2},     // row 1
      {370, 2, -2},     // Bottom itself is still in the section
      {371, -2, -2},    // below the section
  };
  for (const auto& [offset, inFull, inHeaderOnly] : cases) {
    EXPECT_EQ(withHeader.RowAt(offset), inFull) << offset;
    EXPECT_EQ(headerOnly.RowAt(offset), inHeaderOnly) << offset;
  }
}

TEST(TableViewGeometry, SectionsFollowEachOtherAndWalkInOrder) {
  // Section 0: header 40 and 2 rows of 100 (spacing 10) = 250; section 1: no rows, no header;
  // section 2: header 30, no rows; section 3: 1 row of 60.
  const Table t = MakeTable({{40, Rows(2, 100), 10}, {0, {}, 0}, {30, {}, 0}, {0, Rows(1, 60), 0}});
  EXPECT_FLOAT_EQ(t.sections[1].Top, 250);
  EXPECT_FLOAT_EQ(t.sections[2].Top, 250);
  EXPECT_FLOAT_EQ(t.sections[3].Top, 280);
  EXPECT_FLOAT_EQ(t.TotalHeight(), 340);
  EXPECT_FALSE(t.Empty);

  int s = -9, r = -9;
  EXPECT_TRUE(t.RowAt(0, s, r));
  EXPECT_EQ(std::pair(s, r), std::pair(0, -1));
  EXPECT_TRUE(t.RowAt(260, s, r));
  EXPECT_EQ(std::pair(s, r), std::pair(2, -1));
  EXPECT_TRUE(t.RowAt(340, s, r));
  EXPECT_EQ(std::pair(s, r), std::pair(3, 0));
  EXPECT_FALSE(t.RowAt(-0.5f, s, r));
  EXPECT_FALSE(t.RowAt(341, s, r));
  EXPECT_EQ(t.SectionAt(-1), -1);
  EXPECT_FLOAT_EQ(t.Offset(0, 2), 150);

  // Forward from the first header to the end, then back again.
  std::vector<std::pair<int, int>> forward{{0, -1}};
  s = 0, r = -1;
  while (t.Next(s, r, 3, 0)) forward.emplace_back(s, r);
  const std::vector<std::pair<int, int>> order = {{0, -1}, {0, 0}, {0, 1}, {1, -1}, {2, -1}, {3, -1}, {3, 0}};
  EXPECT_EQ(forward, order);
  EXPECT_EQ(std::pair(s, r), std::pair(3, 0)) << "Next at the last row leaves the position";

  std::vector<std::pair<int, int>> backward{{3, 0}};
  while (t.Prev(s, r, 0, -1)) backward.emplace_back(s, r);
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, order);
  EXPECT_EQ(std::pair(s, r), std::pair(0, -1)) << "Prev at the first header leaves the position";

  // A stop position ends the walk once it is passed.
  s = 0, r = 0;
  EXPECT_TRUE(t.Next(s, r, 0, 1));
  EXPECT_FALSE(t.Next(s, r, 0, 1));
  EXPECT_EQ(std::pair(s, r), std::pair(1, -1));
}

TEST(TableViewGeometry, CellRangeFallsBackAtTheEnds) {
  const Table t = MakeTable({{0, Rows(7, 100), 10}});
  int ss, sr, es, er;
  ASSERT_TRUE(t.FindCellRange(250, 550, ss, sr, es, er));
  EXPECT_EQ(std::tuple(ss, sr, es, er), std::tuple(0, 2, 0, 5));
  ASSERT_TRUE(t.FindCellRange(-80, 900, ss, sr, es, er));  // pulled past both ends
  EXPECT_EQ(std::tuple(ss, sr, es, er), std::tuple(0, -1, 0, 6));
  EXPECT_FALSE(t.FindCellRange(-400, -1, ss, sr, es, er));
  EXPECT_FALSE(t.FindCellRange(761, 1000, ss, sr, es, er));

  const Table none = MakeTable({});
  EXPECT_TRUE(none.Empty);
  EXPECT_FLOAT_EQ(none.TotalHeight(), 0);
  EXPECT_EQ(none.SectionAt(0), -1);
  EXPECT_FALSE(none.RowAt(0, ss, sr));
  EXPECT_FALSE(none.FindCellRange(0, 300, ss, sr, es, er));
  EXPECT_FALSE(MakeTable({{0, {}, 0}, {0, {}, 0}}).FindCellRange(0, 300, ss, sr, es, er));
}

// ---- a live list ----------------------------------------------------------------------------

// A cell that remembers how it left the view.
class ProbeCell : public TableViewCell {
 public:
  std::vector<std::string> removals;  // "top" / "bottom", in order
  void OnRemove(bool top) override { removals.emplace_back(top ? "top" : "bottom"); }
};

// Sections of fixed sizes; cells come from the list's pools first, then are made anew.
class ProbeSource : public AbstractTableViewDataSource {
 public:
  struct Shape {
    float header = 0;
    int rows = 0;
    float height = 100;
    float spacing = 10;
  };
  std::vector<Shape> sections;
  std::string identifier = "row";  // the pool name of every cell made
  int made = 0;                    // cells created so far

  int GetNumberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
  int GetNumberOfRows(TableView&, int s) override { return sections[static_cast<size_t>(s)].rows; }
  float GetHeaderHeight(TableView&, int s) override { return sections[static_cast<size_t>(s)].header; }
  float GetRowHeight(TableView&, int s, int) override { return sections[static_cast<size_t>(s)].height; }
  float GetRowSpacing(TableView&, int s) override { return sections[static_cast<size_t>(s)].spacing; }
  TableViewCell* GetSectionHeader(TableView& list, int s) override {
    return sections[static_cast<size_t>(s)].header > 0 ? Make(list, "header") : nullptr;
  }
  TableViewCell* GetCell(TableView& list, int, int) override { return Make(list, identifier); }

 private:
  TableViewCell* Make(TableView& list, const std::string& id) {
    if (TableViewCell* pooled = list.GetReusableCell(id)) return pooled;
    ++made;
    GameObject* go = GameObject::CreateUI("Cell " + std::to_string(made));
    auto* r = go->transform->AsRect();
    if (list.direction == TableView::Direction::Verical) {  // pivots on the leading edge
      r->SetAnchors({0, 1}, {1, 1});
      r->SetPivot({0.5f, 1});
      r->SetSizeDelta({0, 100});
    } else {
      r->SetAnchors({0, 0}, {0, 1});
      r->SetPivot({0, 0.5f});
      r->SetSizeDelta({100, 0});
    }
    auto* cell = go->AddComponent<ProbeCell>();
    cell->reuseIdentifier = id;
    cell->Initialize(&list);
    return cell;
  }
};

class TableViewTest : public ::testing::Test {
 protected:
  // A 300 x 300 viewport with its pivot at the top; the content hangs from its top edge.
  void Build(std::vector<ProbeSource::Shape> sections, TableView::Direction direction = TableView::Direction::Verical) {
    GameObject* view = GameObject::CreateUI("List");
    view->SetActive(false);  // wired up before the list wakes, as a template would be
    auto* viewRect = view->transform->AsRect();
    viewRect->SetPivot(direction == TableView::Direction::Verical ? Vector2{0.5f, 1} : Vector2{0, 0.5f});
    viewRect->SetSizeDelta({300, 300});
    GameObject* content = GameObject::CreateUI("Content", view->transform);
    auto* contentRect = content->transform->AsRect();
    if (direction == TableView::Direction::Verical) {
      contentRect->SetAnchors({0, 1}, {1, 1});
      contentRect->SetPivot({0.5f, 1});
      contentRect->SetSizeDelta({0, 0});
    } else {
      contentRect->SetAnchors({0, 0}, {0, 1});
      contentRect->SetPivot({0, 0.5f});
      contentRect->SetSizeDelta({0, 0});
    }
    scroll = view->AddComponent<UI::ScrollRect>();
    scroll->content = contentRect;
    scroll->movementType = UI::MovementType::Unrestricted;
    source = view->AddComponent<ProbeSource>();
    source->sections = std::move(sections);
    list = view->AddComponent<TableView>();
    list->direction = direction;
    list->datasource = source;
    view->SetActive(true);
    harness.Step();
  }

  // The (section, row) of every live cell, in list order.
  std::vector<std::pair<int, int>> Live() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : list->VisibleCells()) out.emplace_back(c->Section, c->Row);
    return out;
  }
  ProbeCell* LiveCell(size_t i) const { return dynamic_cast<ProbeCell*>(list->VisibleCells()[i].Get()); }
  RectTransform* Content() const { return scroll->content.Get(); }
  void ScrollTo(float offset) {
    Content()->SetAnchoredPosition({0, offset});
    harness.Step();
  }

  TestHarness harness;
  UI::ScrollRect* scroll = nullptr;
  ProbeSource* source = nullptr;
  TableView* list = nullptr;
};

TEST_F(TableViewTest, ShowsOnlyTheRowsInViewAtTheirOffsets) {
  Build({{0, 7}});
  EXPECT_FLOAT_EQ(Content()->SizeDelta().y, 760);
  EXPECT_EQ(Live(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(source->made, 3);
  EXPECT_EQ(LiveCell(2)->rect->AnchoredPosition(), (Vector2{0, -220}));
  EXPECT_FLOAT_EQ(list->TopOffset(), 0);
  EXPECT_FLOAT_EQ(list->BottomOffset(), 300);

  ScrollTo(250);  // the view now spans offsets 250 .. 550: rows 2 to 5
  EXPECT_EQ(Live(), (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {0, 4}, {0, 5}}));
  EXPECT_EQ(LiveCell(1)->rect->AnchoredPosition(), (Vector2{0, -330}));
  EXPECT_EQ(source->made, 4) << "rows 3 and 4 reuse the parked cells of rows 0 and 1";
}

TEST_F(TableViewTest, ScrolledOutCellsAreParkedAndTheLastParkedComesBackFirst) {
  Build({{0, 7}});
  ProbeCell* row0 = LiveCell(0);
  ProbeCell* row1 = LiveCell(1);
  ScrollTo(250);
  EXPECT_EQ(row0->removals, std::vector<std::string>{"top"});
  EXPECT_EQ(row1->removals, std::vector<std::string>{"top"});
  // Parked first row 0, then row 1: row 3 (the first to come in) got row 1's cell.
  EXPECT_EQ(std::pair(row1->Section, row1->Row), std::pair(0, 3));
  EXPECT_EQ(std::pair(row0->Section, row0->Row), std::pair(0, 4));

  ScrollTo(0);  // back to the top: rows 3 to 5 leave at the bottom
  EXPECT_EQ(Live(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(row0->removals, (std::vector<std::string>{"top", "bottom"}));
  EXPECT_EQ(source->made, 4);
  ASSERT_EQ(list->reusableCells["row"].size(), 1u);
  EXPECT_EQ(list->reusableCells["row"][0]->rect->AnchoredPosition(), (Vector2{TableView::ParkedX, TableView::ParkedY}));
}

TEST_F(TableViewTest, HeadersSitAboveTheirRows) {
  Build({{50, 7}});
  EXPECT_EQ(Live(), (std::vector<std::pair<int, int>>{{0, -1}, {0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(LiveCell(0)->rect->AnchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(LiveCell(1)->rect->AnchoredPosition(), (Vector2{0, -50}));
  EXPECT_EQ(LiveCell(0)->reuseIdentifier, "header");
}

TEST_F(TableViewTest, HorizontalListsPlaceCellsAlongX) {
  Build({{0, 7}}, TableView::Direction::Horizontal);
  EXPECT_FLOAT_EQ(Content()->SizeDelta().x, 760);
  EXPECT_EQ(Live().size(), 3u);
  EXPECT_EQ(LiveCell(2)->rect->AnchoredPosition(), (Vector2{220, 0}));
}

TEST_F(TableViewTest, ReloadKeepsOrDestroysTheCells) {
  Build({{0, 7}});
  ScrollTo(250);  // 4 live, 0 parked
  ScrollTo(0);    // 3 live, 1 parked
  list->ReloadData(false);
  EXPECT_EQ(Live().size(), 3u);
  EXPECT_EQ(source->made, 4) << "a reload without purge reuses every cell it parked";

  std::vector<Handle<TableViewCell>> all(list->VisibleCells().begin(), list->VisibleCells().end());
  for (const auto& c : list->reusableCells["row"]) all.push_back(c);
  list->ReloadData(true);
  harness.Step();  // destroys land at the end of the frame
  for (const auto& c : all) EXPECT_FALSE(c) << "a purge destroys live and parked cells";
  EXPECT_TRUE(list->reusableCells.empty());
  EXPECT_EQ(Live().size(), 3u);
  EXPECT_EQ(source->made, 7);
}

TEST_F(TableViewTest, CellsWithoutIdentifierAreNeverPooled) {
  Build({{0, 7}});  // the first three cells carry "row"
  source->identifier = "";
  list->ReloadData(true);
  harness.Step();
  ProbeCell* row0 = LiveCell(0);
  ScrollTo(250);
  EXPECT_EQ(Live().front(), std::pair(0, 2));
  EXPECT_TRUE(list->reusableCells.empty() || list->reusableCells[""].empty());
  EXPECT_EQ(row0->rect->AnchoredPosition(), (Vector2{0, 0})) << "left where it was";
  EXPECT_FALSE(row0->IsDestroyed());
}

TEST_F(TableViewTest, AListWithoutSectionsShowsNothingAndStaysQuiet) {
  Build({});
  ScrollTo(120);
  list->ReloadData(false);
  list->ScrollToBottom();
  harness.Step();
  EXPECT_TRUE(list->VisibleCells().empty());
  EXPECT_EQ(source->made, 0);
  EXPECT_FLOAT_EQ(Content()->SizeDelta().y, 0);
  EXPECT_TRUE(harness.log().Lines().empty());

  Build({{0, 0}, {0, 0}});  // sections that are all empty
  EXPECT_TRUE(list->tableSize->Empty);
  EXPECT_TRUE(list->VisibleCells().empty());
}

TEST_F(TableViewTest, ScrollToCellAndBottom) {
  Build({{0, 7}});
  list->ScrollToCell(3, 0);  // the top of row 2
  EXPECT_EQ(Content()->AnchoredPosition(), (Vector2{0, 220}));
  list->ScrollToBottom();
  EXPECT_EQ(Content()->AnchoredPosition(), (Vector2{0, 460}));
  harness.Step();
  EXPECT_EQ(Live().back(), std::pair(0, 6));

  list->ScrollToCell(8, 0);  // past the section's 8 offsets
  list->ScrollToCell(0, 1);  // no such section
  EXPECT_EQ(Content()->AnchoredPosition(), (Vector2{0, 460}));
  EXPECT_EQ(harness.log().Count(LogLevel::Error), 2u);
}

TEST_F(TableViewTest, ALongListKeepsAHandfulOfCells) {
  Build({{0, 2000, 100, 10}});
  for (float offset = 0; offset <= 2000 * 110; offset += 37) {
    Content()->SetAnchoredPosition({0, offset});
    list->OnScrolled({});
    ASSERT_LE(list->VisibleCells().size(), 5u) << offset;
  }
  EXPECT_LE(source->made, 6);
  EXPECT_EQ(Live().back(), std::pair(0, 1999));
}

TEST_F(TableViewTest, FixCellViewSnapsTheNearestCellOntoItsPoint) {
  Build({{0, 7}});
  GameObject* point = GameObject::CreateUI("Snap point", list->transform);
  point->transform->AsRect()->SetAnchoredPosition({0, 0});  // the middle of the 300-unit view
  list->gameObject->SetActive(false);
  auto* fix = list->gameObject->AddComponent<FixCellView>();
  fix->pointCenter = point->transform;
  std::vector<std::vector<Transform*>> heard;
  fix->OnScroll.AddListener([&](const std::vector<Transform*>& order) { heard.push_back(order); });
  list->gameObject->SetActive(true);
  ScrollTo(125);  // rows 1 to 3 in view; row 2's centre (offset 270) is the nearest to the point (275)

  harness.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(fix->rowSize, 50);
  EXPECT_EQ(scroll->movementType, UI::MovementType::Unrestricted);
  EXPECT_FALSE(scroll->inertia);
  ASSERT_FALSE(heard.empty());
  const Transform* nearest = heard.back().front();
  EXPECT_EQ(nearest->gameObject->GetComponent<ProbeCell>()->Row, 2);
  // The nearest cell's middle (its top edge less half a row) rests on the point.
  EXPECT_NEAR(nearest->Position().y - fix->rowSize, point->transform->Position().y, 0.2f);
  EXPECT_NEAR(Content()->AnchoredPosition().y, 120, 0.2f);
}

}  // namespace
