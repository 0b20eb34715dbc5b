// The authored level list: what a malformed asset costs, and that the shipped list is one a new
// player can start on and that ramps up to boards like the generated ones.
#include <gtest/gtest.h>

#include "core/Debug.h"
#include "core/Random.h"
#include "flow/GameResourceLoader.h"
#include "model/DealSolver.h"

namespace {

struct CapturedLog {
  std::vector<std::string> errors;
  Debug::Sink previous;
  CapturedLog() {
    previous = Debug::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~CapturedLog() { Debug::SetSink(previous); }
};

TEST(GameResourceLoaderTest, ReadsLayersAsRowsOfColumns) {
  const GameResource list = GameResourceLoader::Parse(R"({"gameDatas":[{"layers":[["#.#","##."],["##"]]}]})");
  ASSERT_EQ(list.GameDataCount(), 1);
  const GameData& board = list.gameDatas[0];
  ASSERT_EQ(board.boardDatas.size(), 2u);
  EXPECT_EQ(board.boardDatas[0].board.LengthX(), 3);  // characters are columns
  EXPECT_EQ(board.boardDatas[0].board.LengthY(), 2);  // strings are rows
  EXPECT_EQ(board.SquareCount(), 6);
  EXPECT_EQ(board.boardDatas[0].board.At(2, 0)->type, Square::Type::Ruby);
  EXPECT_EQ(board.boardDatas[0].board.At(2, 1)->type, Square::Type::None);
  EXPECT_EQ(board.boardDatas[0].board.At(0, 0)->value, 1);  // a placeholder until dealt
}

TEST(GameResourceLoaderTest, ABadBoardEndsTheListThereWithOneErrorLine) {
  //  text                                                              boards kept
  const std::vector<std::pair<std::string, int>> cases = {
      {R"(not json)", 0},
      {R"({"levels":[]})", 0},
      {R"({"gameDatas":[{"layers":[["###"]]},{"layers":[["##","#"]]},{"layers":[["###"]]}]})", 1},  // ragged
      {R"({"gameDatas":[{"layers":[["###"]]},{"layers":[["#x#"]]}]})", 1},                          // unknown cell
      {R"({"gameDatas":[{"layers":[["##"]]}]})", 0},                                                // 2 tiles
      {R"({"gameDatas":[{"layers":[["..."]]}]})", 0},                                               // no tile
      {R"({"gameDatas":[{"layers":[]}]})", 0},
      {R"({"gameDatas":[{"layers":[[3]]}]})", 0},
  };
  for (const auto& [text, kept] : cases) {
    CapturedLog log;
    const GameResource list = GameResourceLoader::Parse(text);
    EXPECT_EQ(list.GameDataCount(), kept) << text;
    EXPECT_EQ(log.errors.size(), 1u) << text;
  }
}

TEST(GameResourceLoaderTest, AMissingFileGivesAnEmptyListAndInstanceUsesTheSource) {
  CapturedLog log;
  EXPECT_EQ(GameResourceLoader::Load("/nonexistent/GameResource.json").GameDataCount(), 0);
  EXPECT_EQ(log.errors.size(), 1u);

  GameResource::SetSource([] { return GameResourceLoader::Parse(R"({"gameDatas":[{"layers":[["###"]]}]})"); });
  EXPECT_EQ(GameResource::Instance().GameDataCount(), 1);
  GameResource::SetSource(nullptr);
  EXPECT_EQ(GameResource::Instance().GameDataCount(), 0);  // every level generated
}

TEST(GameResourceLoaderTest, TheShippedListRampsFromAFirstBoardToGeneratedSizes) {
  // How hard each level plays is held by the tools' ramp test; here, the shapes the game needs.
  CapturedLog log;
  const GameResource list = GameResourceLoader::Load(TESSERA_SOURCE_DIR "/assets/GameResource.json");
  EXPECT_TRUE(log.errors.empty());
  ASSERT_GE(list.GameDataCount(), 15);
  for (int32_t i = 0; i < list.GameDataCount(); ++i) {
    const GameData& board = list.gameDatas[static_cast<size_t>(i)];
    EXPECT_EQ(board.SquareCount() % 3, 0) << "level " << i;
    EXPECT_LE(board.ActiveCount(), GameResource::MaxUncovered) << "level " << i;
  }
  EXPECT_LE(list.gameDatas.front().SquareCount(), 9);                          // three faces: learnt in a minute
  EXPECT_GE(list.gameDatas.back().DeactiveCount(), GameResource::MinCovered);  // as hard as generated
}

TEST(GameResourceLoaderTest, EveryShippedLevelCanBeWonAndFromTheThirdOnCanBeLost) {
  // The tutorial's two levels cannot be lost by any tap; from the third on a careless player can
  // lose every level. Every level is dealt as play deals it (a deal proven dead is dealt again) and
  // then can be won. Measured over many more deals by `deal_analysis --authored`; here a few deals
  // a level keep the list honest.
  const GameResource list = GameResourceLoader::Load(TESSERA_SOURCE_DIR "/assets/GameResource.json");
  constexpr int32_t faces = 60;  // the shipped face list
  for (int32_t level = 0; level < list.GameDataCount(); ++level) {
    int randomLosses = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      Random::InitState(seed);
      GameData board = list.Get(level);
      const DealSolver::DealReport report = DealSolver::DealValues(board, level, faces, true);
      board.UpdateActiveSquare();
      EXPECT_EQ(report.verdict, DealVerdict::Winnable) << "level " << level << " seed " << seed;
      RandomState player{seed};
      for (int k = 0; k < 4; ++k) randomLosses += DealSolver::PlayRandom(board, player) ? 0 : 1;
    }
    if (level < 2)
      EXPECT_EQ(randomLosses, 0) << "level " << level;
    else
      EXPECT_GT(randomLosses, 0) << "level " << level;
  }
}

}  // namespace
