// Stored objects as JSON text: the exact layout later versions must keep reading, floats that
// come back bit for bit, and texts that are not ours read as none without touching the store.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "persistence/IPlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

// Every test gets its own store in a temporary directory.
class StoredJsonTest : public ::testing::Test {
 protected:
  // The store is closed in TearDown, before the directory member it lives in is destroyed.
  void SetUp() override { PlayerPrefs::Use(dir.Path()); }
  void TearDown() override { PlayerPrefs::Close(); }
  TempDir dir;
};

// The smallest board that shows each part of the layout: one layer with a filled and an empty
// cell, one tile in the tray, and a clock of 87.5, which a float holds exactly.
GameData SmallBoard() {
  IArray grid(1, 2);
  grid.data[0].Set(0, 3, Square::Type::Ruby);
  std::vector<BoardData> layers;
  layers.emplace_back(std::move(grid));
  GameData game(std::move(layers));
  game.squares.push_back(std::make_shared<Square>(5, 3, Square::Type::Ruby));
  game.RestoreTime(87.5f);
  return game;
}

}  // namespace

TEST_F(StoredJsonTest, ABoardIsWrittenInDeclarationOrderWithoutWhitespace) {
  // The text is compared whole, so a renamed, reordered or added member fails here. The tile type
  // is written as its number, 1 for Ruby, and the cell that was never set is still written out,
  // with its own index and zeros.
  EXPECT_EQ(ToJson(SmallBoard()),
            "{\"CountLimit\":7,\"boardDatas\":[{\"board\":{\"coordinates\":{\"x\":1,\"y\":2},\"data\":["
            "{\"index\":0,\"value\":3,\"type\":1},{\"index\":1,\"value\":0,\"type\":0}]}}],"
            "\"squares\":[{\"index\":5,\"value\":3,\"type\":1}],\"time\":87.5}");

  ReviewData review;
  review.SetItem(4, 2);
  // Inside a pair the value comes before the level, and the quest's member names keep their
  // capitals.
  EXPECT_EQ(ToJson(review), "{\"datas\":[{\"value\":2,\"level\":4}]}");
  EXPECT_EQ(ToJson(QuestProgress{12, 3}), "{\"Progress\":12,\"Level\":3}");
  DataLevel list;
  EXPECT_EQ(ToJson(list), "{\"gameDatas\":[]}");
}

TEST_F(StoredJsonTest, TwoLayersOfEightAndSevenWithAnEmptyTray) {
  std::vector<BoardData> layers;
  layers.emplace_back(IArray(8, 8));
  layers.emplace_back(IArray(7, 7));
  GameData game(std::move(layers));
  // 42.25 is exact in binary, so it can be compared with the parsed double directly.
  game.RestoreTime(42.25f);
  IPlayerPrefs::Set("CURRENT_BOARD", game);

  const auto j = nlohmann::json::parse(IPlayerPrefs::GetString("CURRENT_BOARD"));
  EXPECT_EQ(j["CountLimit"], 7);
  ASSERT_EQ(j["boardDatas"].size(), 2u);
  // All cells are stored, filled or not: 8 x 8 = 64 and 7 x 7 = 49.
  EXPECT_EQ(j["boardDatas"][0]["board"]["data"].size(), 64u);
  EXPECT_EQ(j["boardDatas"][1]["board"]["data"].size(), 49u);
  // An empty tray is an empty list, not null and not a missing member.
  EXPECT_TRUE(j["squares"].is_array() && j["squares"].empty());
  EXPECT_EQ(j["time"], 42.25);
}

TEST_F(StoredJsonTest, ABoardReadsBackWhole) {
  GameData game(4);  // a generated four-layer board
  game.AddValues(2, 12);
  game.squares.push_back(std::make_shared<Square>(9, 4, Square::Type::Ruby));
  // 13.7 has no exact float form, so getting the same float back depends on the digits that were
  // written.
  game.RestoreTime(13.7f);
  IPlayerPrefs::Set("CURRENT_BOARD", game);

  std::optional<GameData> back = IPlayerPrefs::Get<GameData>("CURRENT_BOARD");
  ASSERT_TRUE(back);
  // Equal texts alone would hide something the writer leaves out, since it would be missing from
  // both. The grids and the clock are therefore compared directly as well.
  EXPECT_EQ(ToJson(*back), ToJson(game));
  ASSERT_EQ(back->boardDatas.size(), game.boardDatas.size());
  for (size_t i = 0; i < game.boardDatas.size(); ++i)
    EXPECT_TRUE(back->boardDatas[i].board.Equal(game.boardDatas[i].board));
  EXPECT_EQ(back->Time(), 13.7f);
}

// The stored form as the library's ordered tree dumps it: the boards' writer used to build it.
nlohmann::ordered_json Tree(const Square& s) {
  // ordered_json keeps members in the order given, while the library's plain json type sorts them
  // by name and could not reproduce the stored order.
  return {{"index", s.index}, {"value", s.value}, {"type", static_cast<int32_t>(s.type)}};
}
// Builds the expected form of a board independently of the code under test. A member added to the
// stored layout has to be added here too, at the same position.
nlohmann::ordered_json Tree(const GameData& g) {
  nlohmann::ordered_json layers = nlohmann::ordered_json::array();
  for (const BoardData& b : g.boardDatas) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const Square& cell : b.board.data) cells.push_back(Tree(cell));
    nlohmann::ordered_json grid = {{"coordinates", {{"x", b.board.coordinates.x}, {"y", b.board.coordinates.y}}},
                                   {"data", std::move(cells)}};
    layers.push_back({{"board", std::move(grid)}});
  }
  nlohmann::ordered_json tray = nlohmann::ordered_json::array();
  // An empty slot stands in the tree as a default Square, so the positions of the tiles after it
  // do not shift.
  for (const SquareRef& s : g.squares) tray.push_back(Tree(s ? *s : Square()));
  // The clock as the shortest decimal that reads back to the same float.
  char digits[32];
  // Widening the float 0.1 straight to double would print as 0.10000000149011612. Going through
  // the shortest decimal and strtod gives the double nearest to 0.1, which the library prints as
  // 0.1. to_chars adds no terminating zero, hence the string built from both ends.
  const auto end = std::to_chars(digits, digits + sizeof digits, g.Time()).ptr;
  return {{"CountLimit", g.CountLimit},
          {"boardDatas", std::move(layers)},
          {"squares", std::move(tray)},
          {"time", std::strtod(std::string(digits, end).c_str(), nullptr)}};
}

// Boards are written straight to text, without the library's tree: the text must be the tree's,
// character for character (members, order, compact form, the clock's digits), for every shape a
// board takes, alone and in a list.
TEST_F(StoredJsonTest, BoardsWrittenStraightToTextAreWhatTheLibraryWouldWrite) {
  std::vector<GameData> boards;
  boards.push_back(SmallBoard());
  boards.emplace_back();  // no layers, no tray
  for (const int layers : {3, 4}) {
    GameData game(layers);
    game.AddValues(layers, 12);
    game.squares.push_back(std::make_shared<Square>(9, 4, Square::Type::Ruby));
    game.squares.push_back(nullptr);  // an empty slot is written as an empty cell
    boards.push_back(std::move(game));
  }
  IArray extremes(2, 1);
  // The widest numbers an int can hold, one of them with a sign, to show that no digit is lost.
  extremes.data[0].Set(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), Square::Type::Ruby);
  std::vector<BoardData> layers;
  layers.emplace_back(std::move(extremes));
  boards.emplace_back(std::move(layers));
  boards.back().CountLimit = -3;
  // Clocks whose text is easy to get wrong: both zeros, a fraction, whole numbers, the smallest
  // subnormal and the largest float.
  const float times[] = {0.0f, -0.0f, 0.1f, 100.0f, 1e-45f, std::numeric_limits<float>::max(), 13.7f, 99.99999f};
  DataLevel list;
  for (GameData& game : boards) {
    for (const float time : times) {
      game.RestoreTime(time);
      // Five boards with eight clocks each make 40 comparisons, and the message names the clock
      // that failed.
      EXPECT_EQ(ToJson(game), Tree(game).dump()) << "clock " << time;
    }
    // Each board enters the list with the last clock it was given, 99.99999.
    list.gameDatas.push_back(game.Clone());
  }
  nlohmann::ordered_json trees = nlohmann::ordered_json::array();
  for (const GameData& game : list.gameDatas) trees.push_back(Tree(game));
  const std::string text = ToJson(list);
  EXPECT_EQ(text, nlohmann::ordered_json({{"gameDatas", std::move(trees)}}).dump());
  DataLevel back;
  // The result is compared as text because an empty tray slot was written as a cell, so the board
  // read back need not have the same objects in memory.
  ASSERT_TRUE(FromJson(text, back));
  EXPECT_EQ(ToJson(back), text);
}

TEST_F(StoredJsonTest, FloatsComeBackBitForBit) {
  const float cases[] = {0.0f,
                         -0.0f,
                         0.1f,
                         1.0f / 3.0f,
                         99.99999f,
                         1e-45f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::min(),
                         -17.125f,
                         100.0f};
  for (float value : cases) {
    GameData game;
    game.RestoreTime(value);
    GameData back;
    ASSERT_TRUE(FromJson(ToJson(game), back)) << value;
    // The bits are compared because 0.0 == -0.0 is true, so plain equality would not notice a lost
    // sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(back.Time()), std::bit_cast<uint32_t>(value)) << ToJson(game);
  }
  GameData tenth;
  tenth.RestoreTime(0.1f);
  EXPECT_NE(ToJson(tenth).find("\"time\":0.1}"), std::string::npos);  // the short form, not 0.10000000149
}

TEST_F(StoredJsonTest, AReadBoardIsANewObjectEachTime) {
  IPlayerPrefs::Set("CURRENT_BOARD", SmallBoard());
  const std::string stored = IPlayerPrefs::GetString("CURRENT_BOARD");
  std::optional<GameData> first = IPlayerPrefs::Get<GameData>("CURRENT_BOARD");
  std::optional<GameData> second = IPlayerPrefs::Get<GameData>("CURRENT_BOARD");
  ASSERT_TRUE(first && second);
  // A cell and a tray tile are changed separately: tray tiles are held through shared pointers, so
  // two reads handing out the same tile would show in the second board.
  first->boardDatas[0].board.data[0].value = 9;
  first->squares[0]->value = 9;
  EXPECT_EQ(second->boardDatas[0].board.data[0].value, 3);
  EXPECT_EQ(second->squares[0]->value, 3);
  // Changing a board that was read does not reach the store; only another Set would.
  EXPECT_EQ(IPlayerPrefs::GetString("CURRENT_BOARD"), stored);
}

TEST_F(StoredJsonTest, MissingEmptyAndNoObjectReadAsNone) {
  EXPECT_FALSE(IPlayerPrefs::Get<GameData>("NEVER_WRITTEN"));
  // A null object is stored as an empty text. The key then exists, and the fallback "x" is not
  // used.
  IPlayerPrefs::Set("REVIEW", static_cast<const ReviewData*>(nullptr));
  EXPECT_TRUE(IPlayerPrefs::HasKey("REVIEW"));
  EXPECT_EQ(IPlayerPrefs::GetString("REVIEW", "x"), "");
  ScopedLogCapture log;
  // An empty text reads as none, just like a key that was never written.
  EXPECT_FALSE(IPlayerPrefs::Get<ReviewData>("REVIEW"));
  EXPECT_EQ(log.Lines().size(), 0u);  // absent is not damage: nothing to report
}

TEST_F(StoredJsonTest, AnUnreadableTextIsNoneWithOneWarningAndStaysStored) {
  //  stored text                                                         why it is not a board
  const char* cases[] = {
      "{\"CountLimit\":7,\"boardDatas\":[",                                               // cut short
      "not json at all",                                                                  // not JSON
      "[1,2,3]",                                                                          // not an object
      "{\"CountLimit\":\"seven\"}",                                                       // a member of the wrong type
      "{\"CountLimit\":4294967296}",                                                      // beyond an int
      "{\"time\":1e300}",                                                                 // beyond a float
      "{\"boardDatas\":[{\"board\":{\"coordinates\":{\"x\":2,\"y\":2},\"data\":[]}}]}",   // 4 cells declared, 0 given
      "{\"boardDatas\":[{\"board\":{\"coordinates\":{\"x\":-1,\"y\":0},\"data\":[]}}]}",  // a negative size
      "{\"squares\":[{\"index\":0,\"value\":1,\"type\":7}]}",                             // an unknown tile type
      "{\"squares\":[5]}",  // a tile that is not an object
  };
  // The table covers broken syntax as well as valid JSON that cannot be a board. 4294967296 is 2
  // to the power 32, which would turn into 0 if it were simply cut to 32 bits. A grid with fewer
  // cells than its size declares would leave later code indexing past the end of the data.
  for (const char* text : cases) {
    IPlayerPrefs::SetString("CURRENT_BOARD", text);
    ScopedLogCapture log;
    EXPECT_FALSE(IPlayerPrefs::Get<GameData>("CURRENT_BOARD")) << text;
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << text;
    // The warning has to name the key, or the log would not tell which stored value is damaged.
    EXPECT_NE(warnings[0].find("'CURRENT_BOARD'"), std::string::npos);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(IPlayerPrefs::GetString("CURRENT_BOARD"), text);
  }
}

TEST_F(StoredJsonTest, DeepNestingIsRefusedNotRecursedInto) {
  // A reader that called itself once per bracket would go 100000 calls deep and could run out of
  // stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  GameData out;
  EXPECT_FALSE(FromJson(deep, out));
  // This text is refused too, because squares holds a string where a list belongs.
  EXPECT_FALSE(
      FromJson("{\"squares\":\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"}", out));  // brackets in a text are not nesting
}

TEST_F(StoredJsonTest, MissingMembersKeepTheValuesOfANewObject) {
  GameData game;
  // An empty object is a valid text: every member keeps its default, 7 for the limit and 100 for
  // the clock.
  ASSERT_TRUE(FromJson("{}", game));
  EXPECT_EQ(game.CountLimit, 7);
  EXPECT_EQ(game.Time(), 100.0f);
  EXPECT_TRUE(game.boardDatas.empty());
  ReviewData review;
  ASSERT_TRUE(FromJson("{\"datas\":[{\"level\":3}]}", review));
  // The pair has a level but no value, so the entry exists with 0. A level without any entry would
  // give -1.
  EXPECT_EQ(review.Item(3), 0);
}

TEST_F(StoredJsonTest, BooleansAreIntsAndOnlyOneIsTrue) {
  //  stored int   default   GetBool
  const struct {
    std::optional<int32_t> stored;
    bool defaultValue;
    bool expected;
  } cases[] = {
      {1, false, true},  {0, true, false},           {2, true, false},
      {-1, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    // Each row starts without the key, so the rows with no stored number do not see the one from
    // the row before.
    IPlayerPrefs::DeleteKey("RATED");
    if (c.stored) IPlayerPrefs::SetInt("RATED", *c.stored);
    // The default counts only when the key is absent: a stored 0 or 2 gives false even with a
    // default of true. In the message, 99 stands for no stored number.
    EXPECT_EQ(IPlayerPrefs::GetBool("RATED", c.defaultValue), c.expected) << c.stored.value_or(99);
  }
  IPlayerPrefs::SetBool("GDPR", true);
  EXPECT_EQ(IPlayerPrefs::GetInt("GDPR"), 1);
  IPlayerPrefs::SetBool("GDPR", false);
  // False is written as 0, not by removing the key; otherwise the fallback 5 would come back.
  EXPECT_EQ(IPlayerPrefs::GetInt("GDPR", 5), 0);
}

TEST_F(StoredJsonTest, PassThroughDeleteAndSave) {
  IPlayerPrefs::SetInt("LEVEL_MAX", 12);
  IPlayerPrefs::SetFloat("volume", 0.25f);
  // The quotes and the semicolon must come back as plain characters, which fails if the text is
  // ever pasted into an SQL statement.
  IPlayerPrefs::SetString("name", "a'b\"c; DROP TABLE prefs");
  EXPECT_EQ(IPlayerPrefs::GetInt("LEVEL_MAX"), 12);
  EXPECT_EQ(IPlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(IPlayerPrefs::GetString("name"), "a'b\"c; DROP TABLE prefs");
  IPlayerPrefs::Save();
  IPlayerPrefs::DeleteKey("LEVEL_MAX");
  EXPECT_FALSE(IPlayerPrefs::HasKey("LEVEL_MAX"));
  // After the deletion the caller's fallback is returned, not the old 12.
  EXPECT_EQ(IPlayerPrefs::GetInt("LEVEL_MAX", -3), -3);
  IPlayerPrefs::DeleteAll();
  EXPECT_FALSE(IPlayerPrefs::HasKey("volume"));
  EXPECT_FALSE(IPlayerPrefs::HasKey("name"));
}

TEST_F(StoredJsonTest, ShortFuzzRunOfRandomAndMutatedTexts) {
  std::mt19937 rng(777);  // fixed: the same inputs on every run
  ReviewData review;
  review.SetItem(3, 2);
  DataLevel list;
  list.gameDatas.push_back(SmallBoard());
  // Small seeds: the run stays short under the sanitizers and every edit lands near structure.
  const std::vector<std::string> seeds = {ToJson(review), ToJson(list), ToJson(SmallBoard()),
                                          ToJson(QuestProgress{3, 4})};
  // Made of JSON punctuation, number characters, the letters of true, false and null, and escape
  // starts, so that random edits often come close to valid JSON.
  const std::string alphabet = "{}[]\",:0123456789.-+eE truenfalsx\\u";

  // Counts accepted texts; without it the run could pass with every input refused and the round
  // trip never tried.
  size_t parsed = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // Every eighth round, 250 of the 2000, uses a purely random text of 0 to 119 characters. The
    // others damage a valid seed with one to four edits.
    if (round % 8 == 0) {
      text.resize(rng() % 120);
      for (char& c : text) c = alphabet[rng() % alphabet.size()];
    } else {
      text = seeds[rng() % seeds.size()];
      const int edits = 1 + static_cast<int>(rng() % 4);
      // An erase can leave nothing behind, and the next edit would then take a remainder by zero,
      // so the loop stops on an empty text.
      for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = rng() % text.size();
        switch (rng() % 4) {
          case 0:
            text[at] = alphabet[rng() % alphabet.size()];
            break;
          case 1:
            // Removes one to eight characters; erase stops at the end of the text by itself.
            text.erase(at, 1 + rng() % 8);
            break;
          case 2:
            text.insert(at, 1, alphabet[rng() % alphabet.size()]);
            break;
          default:
            // Copies a slice of up to 39 characters to another place, which can repeat members or
            // brackets.
            text.insert(at, text.substr(rng() % text.size(), rng() % 40));
            break;  // a repeated slice
        }
      }
    }
    GameData game;
    DataLevel levels;
    ReviewData reviewOut;
    QuestProgress quest;
    // All four readers get every text, whichever type its seed came from, and each acceptance adds
    // 1.
    parsed += FromJson(text, game) + FromJson(text, levels) + FromJson(text, reviewOut) + FromJson(text, quest);
    // Whatever a reader accepts is a whole object: its own text reads back the same.
    GameData again;
    // The text is read into game a second time, so this also tries a reader on an object that is
    // already filled.
    if (FromJson(text, game)) {
      // Writing an accepted board must give a text that is accepted again and writes the same, so
      // no half-read board can pass.
      ASSERT_TRUE(FromJson(ToJson(game), again)) << text;
      EXPECT_EQ(ToJson(again), ToJson(game));
    }
  }
  EXPECT_GT(parsed, 0u);
}
