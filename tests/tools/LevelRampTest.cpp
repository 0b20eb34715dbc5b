// The authored list's difficulty ramp (the greedy player's wins level by level, over fixed deals),
// the bounds it is held to, the level list written back in its asset's layout, and board text
// read as dealt or undealt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/LevelRamp.h"
#include "common/ToolData.h"
#include "support/TempDir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ShippedList() { return tool_data::SourceAssetDir() + "/GameResource.json"; }

TEST(LevelRampTest, BreaksAreTheStepsPastEitherBound) {
  // shares level by level (the first shown as 1) | levels whose step breaks the bounds
  const struct {
    std::vector<double> shares;
    std::vector<int32_t> breaks;
  } cases[] = {
      {{1.0, 0.94, 0.88, 0.93}, {}},  // six points harder, then five easier: at the bounds
      {{1.0, 0.93}, {2}},             // seven points harder: a cliff
      {{0.50, 0.56}, {2}},            // six points easier: a dip
      {{0.30, 0.30, 0.20, 0.26, 0.10}, {3, 4, 5}},
      {{0.40}, {}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> shown;
    for (const auto& b : level_ramp::RampBreaks(c.shares, 1)) shown.push_back(b.shown);
    EXPECT_EQ(shown, c.breaks) << ::testing::PrintToString(c.shares);
  }
}

TEST(LevelRampTest, TheShippedRampHasNoCliffNorDipOverTheAuthoredLevelsAndTheFirstGenerated) {
  // `deal_analysis --curve 1:130 --deals 2000` measures the whole curve (make bench prints it);
  // here fewer of the same deals a level keep the authored list honest in a few seconds.
  constexpr int32_t deals = 200;
  constexpr int32_t faces = 60;  // the shipped face list
  constexpr int32_t generatedLevels = 2;
  const GameResource list = tool_data::LoadLevelList(ShippedList());
  ASSERT_GE(list.GameDataCount(), 102) << "the generator's band changes fall inside the authored list";
  std::vector<double> shares;
  for (int32_t index = 0; index < list.GameDataCount() + generatedLevels; ++index)
    shares.push_back(level_ramp::GreedyShare(list, index, deals, faces));
  for (const auto& b : level_ramp::RampBreaks(shares, 1)) ADD_FAILURE() << b.Describe();
  // The tutorial's two boards cannot be lost; none after them is a walk-over.
  EXPECT_EQ(shares[0], 1.0);
  EXPECT_EQ(shares[1], 1.0);
  for (size_t i = 2; i < shares.size(); ++i) EXPECT_LT(shares[i], 0.99) << "level " << i + 1;
}

TEST(LevelRampTest, TheListWrittenReadsBackAsTheSameBoardsInTheAssetsLayout) {
  const GameResource shipped = tool_data::LoadLevelList(ShippedList());
  ASSERT_GT(shipped.GameDataCount(), 0);
  TempDir dir;
  const std::string path = (dir.Path() / "GameResource.json").string();
  ASSERT_TRUE(level_ramp::WriteLevelList(path, shipped));
  // The designer writes the shipped file, so writing what it holds changes no character.
  EXPECT_EQ(ReadAll(path), ReadAll(ShippedList()));
  const GameResource back = tool_data::LoadLevelList(path);
  ASSERT_EQ(back.GameDataCount(), shipped.GameDataCount());
  for (int32_t i = 0; i < back.GameDataCount(); ++i) {
    const auto& a = back.gameDatas[static_cast<size_t>(i)].boardDatas;
    const auto& b = shipped.gameDatas[static_cast<size_t>(i)].boardDatas;
    ASSERT_EQ(a.size(), b.size()) << "level " << i + 1;
    for (size_t l = 0; l < a.size(); ++l) EXPECT_TRUE(a[l].board.Equal(b[l].board)) << "level " << i + 1;
  }
}

TEST(LevelRampTest, AListIsReadForRewritingOnlyWhenEveryBoardReads) {
  // list text | read whole | levels
  const struct {
    const char* text;
    bool whole;
    int32_t levels;
  } cases[] = {
      {R"({"gameDatas": [{"layers": [["###"]]}, {"layers": [["###", "###"]]}]})", true, 2},
      {R"({"gameDatas": []})", true, 0},
      // The game plays level 1 and generates from level 2; written back, level 3 would be lost.
      {R"({"gameDatas": [{"layers": [["###"]]}, {"layers": [["##"]]}, {"layers": [["###"]]}]})", false, 0},
      {R"({"levels": []})", false, 0},
      {"not json", false, 0},
  };
  TempDir dir;
  const std::string path = (dir.Path() / "GameResource.json").string();
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::trunc) << c.text;
    GameResource list;
    std::string error;
    EXPECT_EQ(tool_data::LoadWholeLevelList(path, list, error), c.whole) << c.text;
    EXPECT_EQ(list.GameDataCount(), c.levels) << c.text;
    EXPECT_EQ(error.empty(), c.whole) << c.text;
  }
  GameResource list;
  std::string error;
  EXPECT_FALSE(tool_data::LoadWholeLevelList((dir.Path() / "missing.json").string(), list, error));
}

TEST(BoardTextTest, OnlyHashTilesAreUndealtAndAFaceOfOneIsAFace) {
  // text | read | undealt
  const struct {
    const char* text;
    bool read;
    bool undealt;
  } cases[] = {
      {"# # #\n", true, true},
      {"1 1 1\n---\n1 1\n", true, false},  // every face 1: a dealt board of one face
      {"2 2 2\n", true, false},
      {"# 1 #\n", false, false},  // a shape with a face in it: neither
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = (dir.Path() / "board.txt").string();
    std::ofstream(path) << c.text;
    tool_data::BoardText board;
    std::string error;
    EXPECT_EQ(tool_data::ReadBoardText(path, board, error), c.read) << c.text << error;
    if (c.read) {
      EXPECT_EQ(board.undealt, c.undealt) << c.text;
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

}  // namespace
