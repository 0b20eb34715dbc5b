// Cells, grids and layers: indexing with its quirks, centred positions, deep copies, identity.
#include <gtest/gtest.h>

#include "BoardText.h"
#include "core/Debug.h"

TEST(GridTest, NewGridHasNumberedEmptyCellsFirstIndexMajor) {
  IArray grid(8, 9);
  ASSERT_EQ(grid.Length(), 72);
  for (int i = 0; i < 72; ++i) {
    EXPECT_EQ(grid.data[static_cast<size_t>(i)].index, i);
    EXPECT_EQ(grid.data[static_cast<size_t>(i)].value, 0);
    EXPECT_EQ(grid.data[static_cast<size_t>(i)].type, Square::Type::None);
  }
  EXPECT_EQ(grid.At(1, 0)->index, 9);
  EXPECT_EQ(grid.GetCoordinates(9), Coordinates(1, 0));
  EXPECT_EQ(grid.GetCoordinates(71), Coordinates(7, 8));
}

TEST(GridTest, ItemReadsFollowTheFlatIndex) {
  IArray grid(8, 9);
  ScopedLogCapture log;
  EXPECT_EQ(grid.At(7, 9), nullptr);        // index 72: past the end, no cell, no error
  EXPECT_EQ(grid.At(0, 9), grid.At(1, 0));  // a row past the end reaches the next column
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(grid.At(0, -1), nullptr);  // negative: an error, answered null
  EXPECT_EQ(grid.At(72), nullptr);
  EXPECT_EQ(grid.At(-1), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  grid.Set(9, 0, Square(5, 5, Square::Type::Ruby));  // out-of-range write changes nothing
  EXPECT_EQ(grid.GetSquareCount(Square::Type::Ruby), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST(GridTest, LocalPositionIsCentredOnTheGrid) {
  struct Row {
    int x, y, cx, cy;
    float px, py;
  };
  //  grid     cell      centred position
  const Row rows[] = {
      {8, 9, 0, 0, -4.0f, -4.5f},
      {7, 8, 0, 0, -3.5f, -4.0f},
      {8, 8, 7, 7, 3.0f, 3.0f},
      {7, 7, 6, 6, 2.5f, 2.5f},
  };
  for (const auto& r : rows) {
    IArray grid(r.x, r.y);
    EXPECT_EQ(grid.LocalPosition(*grid.At(r.cx, r.cy)), Vector3(r.px, r.py, 0)) << r.x << "x" << r.y;
  }
}

TEST(GridTest, ClonesAreDeepAndDropTheCoverFlag) {
  IArray grid(3, 2);
  for (auto& cell : grid.data) {
    cell.Set(cell.index, 4, Square::Type::Ruby);
    cell.Actived = true;
  }
  IArray copy = grid.Clone();
  ASSERT_TRUE(copy.Equal(grid));
  for (size_t i = 0; i < copy.data.size(); ++i) {
    EXPECT_FALSE(copy.data[i].Actived);
    EXPECT_EQ(copy.data[i].index, grid.data[i].index);
  }
  copy.data[2].Reset();
  EXPECT_EQ(copy.data[2].index, 2);  // Reset keeps the serial number
  EXPECT_EQ(grid.data[2].value, 4);  // the source is untouched
  EXPECT_FALSE(copy.Equal(grid));

  BoardData layer(std::move(grid));
  BoardData layerCopy = layer.Clone();
  layerCopy.board.data[0].value = 9;
  EXPECT_EQ(layer.board.data[0].value, 4);
}

TEST(GridTest, CoordinatesOfACellGoByIdentity) {
  IArray a(4, 4);
  IArray b = a.Clone();  // equal fields everywhere
  EXPECT_EQ(a.GetCoordinates(a.data[6]), Coordinates(1, 2));
  EXPECT_FALSE(a.GetCoordinates(b.data[6]).has_value());
  Square loose(6, 0);
  EXPECT_FALSE(a.GetCoordinates(loose).has_value());

  ScopedLogCapture log;
  EXPECT_EQ(a.LocalPosition(b.data[6]), Vector3());  // not this grid's cell: an error, neutral answer
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  IArray small(2, 2);
  EXPECT_FALSE(a.Equal(small));  // the other grid must be at least as large
}
