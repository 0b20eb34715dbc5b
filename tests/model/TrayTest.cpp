// The tray: where a taken tile lands, complete groups, win and loss, the clock and the stars.
#include <gtest/gtest.h>

#include "BoardText.h"
#include "core/EventDispatcher.h"

namespace {

// One board tile and a full clock surround the tray under test. Loose squares are passed to
// AddSquare, so that board tile stays where it is.
GameData WithTray(const std::string& tray) { return GameData({Layer(1, 1, "A")}, Tray(tray), 100.0f); }

struct TimeProbe {
  std::vector<float> seen;
  // The cast throws unless the payload holds exactly a float, so a change of payload type fails
  // the test.
  void OnTime(const Payload& p) { seen.push_back(std::any_cast<float>(p)); }
};

// Records TIME_CHANGED while it lives.
struct ScopedTimeProbe : TimeProbe {
  // The listener holds this object's address, so the probe has to stay in place while registered.
  ScopedTimeProbe() {
    EventDispatcher::Instance().AddListener(EventKey::TIME_CHANGED, EventCallback::Of<&TimeProbe::OnTime>(this));
  }
  // Removal builds the same method and object pair as the constructor. Left registered, the
  // callback would point at a destroyed probe when the next clock event fires.
  ~ScopedTimeProbe() {
    EventDispatcher::Instance().RemoveListener(EventKey::TIME_CHANGED, EventCallback::Of<&TimeProbe::OnTime>(this));
  }
};

}  // namespace

TEST(TrayTest, AddSquareKeepsFacesTogether) {
  // A matching tile goes in at the index of the last equal face, pushing that one right: C into A
  // B B C C D gives slot 4. Without a match it goes at the end, and a tray of seven refuses with
  // -1.
  struct Row {
    const char* before;
    char tapped;
    const char* after;
    int slot;
    const char* removed;
  };
  //  tray before          tapped  tray after             slot  removed by the settle
  const Row rows[] = {
      {"", 'A', "A", 0, ""},
      {"A B", 'A', "A A B", 0, ""},
      {"A A B", 'C', "A A B C", 3, ""},
      {"A A B", 'A', "A A A B", 1, "A A A"},
      {"A B C D", 'B', "A B B C D", 1, ""},
      {"A B B C C D", 'C', "A B B C C C D", 4, "C C C"},
      {"A A B B C C D", 'D', "A A B B C C D", -1, ""},
  };
  for (const auto& r : rows) {
    GameData g = WithTray(r.before);
    Square tapped(12, Face(r.tapped), Square::Type::Ruby);
    // Set on the source so that the check on the copy below proves the flag is cleared.
    tapped.Actived = true;
    SquareRef copy;
    EXPECT_EQ(g.AddSquare(tapped, copy), r.slot) << r.before << " + " << r.tapped;
    EXPECT_EQ(TrayText(g), r.after) << r.before << " + " << r.tapped;
    ASSERT_TRUE(copy) << "the copy is handed out even when refused";
    EXPECT_EQ(copy->value, tapped.value);
    EXPECT_EQ(copy->index, 12);
    EXPECT_FALSE(copy->Actived);
    EXPECT_EQ(TilesText(g.GetPair()), r.removed) << r.before << " + " << r.tapped;
  }
}

TEST(TrayTest, GetPairAndReloadTakeWholeGroupsOfOneFace) {
  // Groups leave in multiples of three, so four equal tiles leave one behind while six go
  // together. One call handles a single face even when two are complete.
  struct Row {
    const char* tray;
    const char* pair;
    const char* left;
  };
  //  tray                pair named            tray after Reload
  const Row rows[] = {
      {"A A B", "", "A A B"},
      {"A A A B", "A A A", "B"},
      {"A A A A B", "A A A", "A B"},
      {"A A A B B B", "B B B", "A A A"},  // the face whose tile comes last wins
      {"A A A A A A", "A A A A A A", ""},
  };
  for (const auto& r : rows) {
    GameData g = WithTray(r.tray);
    // Fetched before Reload, since Reload takes these tiles out of the tray.
    const auto pair = g.GetPair();
    EXPECT_EQ(TilesText(pair), r.pair) << r.tray;
    for (const auto& tile : pair)  // the very tray tiles, not copies
      EXPECT_NE(std::find(g.squares.begin(), g.squares.end(), tile), g.squares.end());
    EXPECT_EQ(g.Reload(), *r.pair != '\0') << r.tray;
    EXPECT_EQ(TrayText(g), r.left) << r.tray;
  }
}

TEST(TrayTest, SeventhTileThatCompletesAGroupDoesNotLose) {
  GameData g = WithTray("A B B C C D");
  SquareRef copy;
  ASSERT_EQ(g.AddSquare(Square(0, Face('B'), Square::Type::Ruby), copy), 2);
  // The loss test counts seven tiles even with three B together, so it gives the right answer only
  // after Reload has brought the tray down to four.
  EXPECT_TRUE(g.IsLose());
  EXPECT_TRUE(g.Reload());
  EXPECT_EQ(g.squares.size(), 4u);
  EXPECT_FALSE(g.IsLose());
}

TEST(TrayTest, WinLooksAtTheBoardOnly) {
  GameData g({Layer(2, 1, "A.")}, Tray("B"), 100.0f);
  EXPECT_FALSE(g.IsWin());
  g.boardDatas[0].board.data[0].Reset();
  EXPECT_TRUE(g.IsWin());  // a leftover tray tile does not stop the win
}

TEST(TrayTest, ClockBonusStopsAtTheTopAndSpendingStopsBelowZero) {
  struct Row {
    float start;
    float afterAdd;
    bool published;
  };
  // The bonus is 5 and is given whole or not at all: 95.5 would pass 100, so it stays unchanged
  // and publishes nothing.
  const Row adds[] = {{95.0f, 100.0f, true}, {95.5f, 95.5f, false}, {10.0f, 15.0f, true}};
  for (const auto& r : adds) {
    GameData g({Layer(1, 1, "A")}, {}, r.start);
    // A new probe per row keeps each count to that row's single AddTime.
    ScopedTimeProbe probe;
    g.AddTime();
    EXPECT_EQ(g.Time(), r.afterAdd) << r.start;
    EXPECT_EQ(probe.seen.size(), r.published ? 1u : 0u) << r.start;
    if (r.published) {
      // Listeners receive the clock as a fraction of 100, so 15 arrives as 0.15.
      EXPECT_FLOAT_EQ(probe.seen[0], r.afterAdd / 100.0f);
    }
  }

  GameData g({Layer(1, 1, "A")}, {}, 0.01f);
  ScopedTimeProbe probe;
  // A clock still above zero pays the full step, so 0.01 drops to -0.01. The second call finds it
  // below zero and neither changes nor publishes it.
  g.SpendTime(0.02f);
  EXPECT_FLOAT_EQ(g.Time(), -0.01f);
  g.SpendTime(0.02f);
  EXPECT_FLOAT_EQ(g.Time(), -0.01f);
  EXPECT_EQ(probe.seen.size(), 1u);
}

TEST(TrayTest, StarsFromTheTimeLeft) {
  //  clock   stars
  const std::pair<float, int> rows[] = {{100.0f, 3}, {66.67f, 3}, {66.66f, 2}, {33.34f, 2},
                                        {33.3f, 1},  {0.0f, 1},   {-0.01f, 1}, {200.0f / 3.0f, 2}};
  for (auto [clock, stars] : rows) {
    GameData g({Layer(1, 1, "A")}, {}, clock);
    EXPECT_EQ(g.GetReview(), stars) << clock;
  }
}

TEST(TrayTest, AMoveIsTakeThenSettleThenOutcome) {
  struct Row {
    const char* board;  // one layer, one row; the first cell is tapped
    const char* tray;
    float clock;
    int slot;  // -1: refused, nothing changes
    const char* trayAfterTake;
    const char* removed;
    float timeGiven;
    LevelOutcome outcome;
  };
  // A set leaves the tray's count with the take that completes it; the clock is credited when
  // the tray rests and the set is seen leaving.
  //  board  tray before      clock  slot  tray after the take  removed  time  outcome
  const Row rows[] = {
      {"AB", "A A", 50, 1, "", "A A A", 5, LevelOutcome::Playing},
      {"AB", "A A B", 50, 1, "B", "A A A", 5, LevelOutcome::Playing},
      {"A", "A A", 97, 1, "", "A A A", 0, LevelOutcome::Won},  // the clock gains nothing above 95
      {"AB", "B C C D D E", 50, 6, "B C C D D E A", "", 0, LevelOutcome::Lost},
      {"AB", "B B C C D D E", 50, -1, "B B C C D D E", "", 0, LevelOutcome::Lost},
      {"AB", "B B C C D D A A", 50, -1, "B B C C D D A A", "", 0, LevelOutcome::Lost},
      {"AB", "B B C C A A", 50, 5, "B B C C", "A A A", 5, LevelOutcome::Playing},  // the 7th completes a set
      {"A", "B B C C D D", 50, 6, "B B C C D D A", "", 0, LevelOutcome::Won},      // an empty board wins first
  };
  for (const auto& r : rows) {
    GameData g({Layer(static_cast<int>(std::string(r.board).size()), 1, r.board)}, Tray(r.tray), r.clock);
    Square& cell = g.boardDatas[0].board.data[0];
    const int face = cell.value;
    const TakeResult take = g.Take(cell);
    EXPECT_EQ(take.slot, r.slot) << r.board << " / " << r.tray;
    if (take.Taken()) {
      ASSERT_TRUE(take.tile);
      EXPECT_EQ(take.tile->value, face);
      EXPECT_FALSE(cell.IsRuby()) << "the taken cell is emptied";
    } else {
      EXPECT_FALSE(take.tile);
      EXPECT_EQ(cell.value, face) << "a refused take leaves the cell";
    }
    EXPECT_EQ(TrayText(g), r.trayAfterTake) << r.board << " / " << r.tray;
    EXPECT_EQ(TilesText(take.cleared), r.removed) << r.board << " / " << r.tray;
    EXPECT_FLOAT_EQ(g.Time(), r.clock) << "no credit before the set is seen leaving";
    const SettleResult settled = g.Settle(take.cleared);
    EXPECT_EQ(TilesText(settled.removed), r.removed) << r.board << " / " << r.tray;
    EXPECT_FLOAT_EQ(settled.timeGiven, r.timeGiven) << r.board << " / " << r.tray;
    EXPECT_EQ(g.Outcome(), r.outcome) << r.board << " / " << r.tray;
  }
}

TEST(TrayTest, ASettleWithoutALeavingSetClearsAGroupTheTrayStillHolds) {
  // A tray stored between a take and its settle by an older game still holds its set.
  GameData g({Layer(2, 1, "BC")}, Tray("A A A B"), 50);
  const SettleResult settled = g.Settle();
  EXPECT_EQ(TilesText(settled.removed), "A A A");
  EXPECT_FLOAT_EQ(settled.timeGiven, 5);
  EXPECT_EQ(TrayText(g), "B");
  EXPECT_FALSE(g.Settle().Cleared());
}
