// Hint and Shuffle on the board model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "BoardText.h"
#include "core/Random.h"
#include "model/GameResource.h"

namespace {

std::string Faces(const std::vector<Square*>& cells) {
  std::string text;
  for (const Square* c : cells) {
    if (!text.empty()) text += ' ';
    text += static_cast<char>('A' + c->value - 1);
  }
  return text;
}

// Positions of the cells in the board's storage, to tell "the first tile of that face" apart.
std::vector<int> Offsets(const GameData& g, const std::vector<Square*>& cells) {
  std::vector<int> out;
  for (const Square* c : cells)
    for (const auto& layer : g.boardDatas)
      if (layer.board.Owns(*c)) out.push_back(layer.board.OffsetOf(*c));
  return out;
}

}  // namespace

TEST(BoostersTest, HintAimsAtACompleteGroup) {
  struct Row {
    const char* board;  // one 3x3 layer in storage order
    const char* tray;
    int limit;
    const char* hint;
    std::vector<int> offsets;
  };
  //  board         tray            limit  hint      cells taken
  const Row rows[] = {
      {"ABCABC.CA", "A A B", 7, "A", {0}},     // completes the pair
      {"ABCABC.CA", "A B", 7, "B B", {1, 4}},  // two of the last tray face
      {"ABCABC.CA", "C A", 7, "A A", {0, 3}},
      {"ABCABC.CA", "A A B B", 7, "B", {1}},           // a later pair replaces an earlier one
      {"ABCABC.CA", "D E F G H I", 7, "", {}},         // two more could fill the tray
      {"ABCABC.CA", "D E F G H A", 9, "A A", {0, 3}},  // the revive's wider tray allows it
      {"ABCABC.CA", "D E F G H", 7, "", {}},           // more than limit - 2
      {"ABCABC.CA", "D E F G", 7, "", {}},             // no D on the board
      {"ABCABC.CA", "E E", 7, "", {}},                 // a pair with no third tile on the board
  };
  for (const auto& r : rows) {
    GameData g({Layer(3, 3, r.board)}, Tray(r.tray), 100.0f);
    g.CountLimit = r.limit;
    const auto hint = g.GetHintSquares();
    EXPECT_EQ(Faces(hint), r.hint) << r.tray;
    EXPECT_EQ(Offsets(g, hint), r.offsets) << r.tray;
  }
}

TEST(BoostersTest, HintOnAnEmptyTrayTakesTheDrawnTileAndTwoMore) {
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Random::InitState(seed);
    GameData g({Layer(3, 2, "AABBAB"), Layer(1, 1, "A")}, {}, 100.0f);
    const auto hint = g.GetHintSquares();
    ASSERT_EQ(hint.size(), 3u);
    EXPECT_TRUE(Faces(hint) == "A A A" || Faces(hint) == "B B B");
    // The drawn tile comes first; the other two are the lowest of its face in board order.
    Random::InitState(seed);
    const int drawn = Random::Range(0, 7);
    EXPECT_EQ(hint[0], g.ActiveSquares()[static_cast<size_t>(drawn)]);
    EXPECT_NE(hint[1], hint[0]);
    EXPECT_NE(hint[2], hint[0]);
  }
}

TEST(BoostersTest, ShuffleMovesFacesNotTiles) {
  Random::InitState(4);
  GameData g = GameResource::GetData();
  g.AddValues(40, 49);
  g.boardDatas[0].board.data[0].Set(0, 3, Square::Type::None);  // a face without a tile stays out
  std::multiset<int> before;
  std::vector<bool> filled;
  for (const auto& layer : g.boardDatas)
    for (const auto& c : layer.board.data) {
      if (c.IsRuby()) before.insert(c.value);
      filled.push_back(c.IsRuby());
    }
  const auto firstFaces = Faces(g.ActiveSquares());

  g.Shuffle();
  std::multiset<int> after;
  size_t i = 0;
  for (const auto& layer : g.boardDatas)
    for (const auto& c : layer.board.data) {
      if (c.IsRuby()) after.insert(c.value);
      EXPECT_EQ(c.IsRuby(), filled[i++]);
    }
  EXPECT_EQ(before, after);
  EXPECT_EQ(g.boardDatas[0].board.data[0].value, 3);
  EXPECT_NE(Faces(g.ActiveSquares()), firstFaces);  // something moved
}
