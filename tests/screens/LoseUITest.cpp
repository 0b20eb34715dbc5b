// The lose screen on the real main scene: revive after a watched video (two more slots, two hints,
// back to seven slots and play), the tray judged once more after the revive, and a video closed
// early leaving the screen as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EndScreensScene.h"
#include "ads/Ads.h"
#include "board_view/SkinResource.h"
#include "platform/ui/Image.h"
#include "screens/LoseUI.h"
#include "screens/WinUI.h"

namespace {

using namespace end_screens;
using Zelto::Settings;

std::vector<int> TrayFaces(const GameData& board) {
  std::vector<int> faces;
  for (const SquareRef& tile : board.squares) faces.push_back(tile->value);
  return faces;
}

// A stored level: the tray, the board row, and the face whose tap fills the tray.
SceneStart LoseOnTap(const std::vector<int>& tray, const std::vector<int>& row) {
  SceneStart start;
  start.level = 2;
  start.board = [tray, row] { return Row(row, tray, 80); };
  return start;
}

LoseUI* LoseByTap(EndScreensScene& scene, int face) {
  scene.TapTile(face);
  return scene.Top<LoseUI>();
}

// Taps Revive and steps until the video's reward has closed the lose screen.
bool ReviveThroughVideo(EndScreensScene& scene, LoseUI* screen) {
  const Handle<LoseUI> open(screen);
  scene.TapButton(screen, "Revive");
  for (int f = 0; f < 60 && open; ++f) scene.Settle(1);
  return !open;
}

TEST(LoseUITest, ThePicturedTrayIsThePlayersOwn) {
  SceneStart start = LoseOnTap({11, 12, 13, 14, 15, 16}, {17, 18, 19});
  start.pictures = true;  // with the face art, so every slot has a picture to show
  EndScreensScene scene(start);
  LoseUI* screen = LoseByTap(scene, 17);
  ASSERT_NE(screen, nullptr);
  scene.Settle(2);
  const std::vector<int> tray = TrayFaces(scene.Board());
  ASSERT_EQ(tray.size(), 7u);
  ASSERT_EQ(screen->faces.size(), 7u);
  for (size_t k = 0; k < tray.size(); ++k) {
    EXPECT_TRUE(screen->tiles[k]->gameObject->activeSelf());
    ASSERT_NE(screen->faces[k]->sprite(), nullptr);
    EXPECT_EQ(screen->faces[k]->sprite(), SkinResource::Instance()->GetSprite(tray[k])) << "slot " << k;
  }
}

TEST(LoseUITest, ReviveAfterAWatchedVideoHintsTwiceWithNineSlotsThenPlayGoesOnWithSeven) {
  EndScreensScene scene(LoseOnTap({11, 12, 13, 14, 15, 16}, {17, 17, 17, 16, 16, 11, 11}));
  LoseUI* screen = LoseByTap(scene, 17);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(GameManager::IsState(GameState::Lose));
  EXPECT_EQ(TrayFaces(scene.Board()), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));

  ASSERT_TRUE(ReviveThroughVideo(scene, screen));
  EXPECT_EQ(scene.Board().CountLimit, SubGame::ReviveCountLimit);
  EXPECT_TRUE(GameManager::IsState(GameState::Lose)) << "the hints settle in the lost state";
  scene.Seconds(0.75);
  // The first hint took the two 17s to the one in the tray, and the set went.
  EXPECT_EQ(TrayFaces(scene.Board()), (std::vector<int>{11, 12, 13, 14, 15, 16}));

  scene.Seconds(1.0);
  // Six tiles is more than five: the second hint took the two 16s.
  EXPECT_EQ(TrayFaces(scene.Board()), (std::vector<int>{11, 12, 13, 14, 15}));
  EXPECT_EQ(scene.Board().CountLimit, GameData::DefaultCountLimit);
  EXPECT_TRUE(GameManager::IsState(GameState::Playing));
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_EQ(scene.Count("Hint"), 2);

  // Taps reach the board again.
  scene.TapTile(11);
  EXPECT_EQ(scene.Board().squares.size(), 6u);

  const std::vector<Event> events = scene.Events();
  auto find = [&](const char* name) -> const Event* {
    for (const Event& e : events)
      if (e.name == name) return &e;
    return nullptr;
  };
  ASSERT_NE(find("boosters"), nullptr);
  EXPECT_EQ(find("boosters")->parameters["type"], "revive");
  ASSERT_NE(find("video_ads_available"), nullptr);
  EXPECT_EQ(find("video_ads_available")->parameters["placement"], "click_button_revive");
  ASSERT_NE(find("video_ads_watch"), nullptr);
  EXPECT_EQ(find("video_ads_watch")->parameters["placement"], "revive");
  EXPECT_EQ(find("video_ads_watch")->parameters["result"], "Watched");
}

// The revive's hints take tiles while nine slots are open, and each take is an undo snapshot:
// after the revive the stored history reads back whole, so a restart keeps every Undo.
TEST(LoseUITest, TheHistoryTakenDuringAReviveReadsBackWhole) {
  EndScreensScene scene(LoseOnTap({11, 12, 13, 14, 15, 16}, {17, 17, 17, 16, 16, 11, 11}));
  LoseUI* screen = LoseByTap(scene, 17);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(ReviveThroughVideo(scene, screen));
  scene.Seconds(1.75);
  ASSERT_TRUE(GameManager::IsState(GameState::Playing));
  scene.TapTile(11);  // a move stores the board with its history
  scene.Settle();
  const std::vector<GameData>& taken = scene.Sub()->gameDatas;
  const bool overSeven = std::any_of(taken.begin(), taken.end(), [](const GameData& snapshot) {
    return snapshot.squares.size() > static_cast<size_t>(GameData::DefaultCountLimit);
  });
  ASSERT_TRUE(overSeven) << "a snapshot holds the revive's extra tiles";
  ScopedLogCapture log;
  const std::optional<std::vector<GameData>> stored = Settings::BoardHistory();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), taken.size());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(LoseUITest, AfterTheReviveTheTrayIsJudgedOnceMore) {
  //  tray                       board row    tap  ends in
  const struct {
    std::vector<int> tray;
    std::vector<int> row;
    int tap;
    GameState ends;
  } cases[] = {
      // The hint takes the board's last tile into the 13s: a cleared board wins.
      {{11, 11, 12, 12, 13, 13}, {14, 13}, 14, GameState::Win},
      // Nothing on the board joins the tray's pairs: no hint, the tray stays full, the level is lost.
      {{11, 11, 12, 12, 13, 13}, {14, 15}, 14, GameState::Lose},
  };
  for (const auto& c : cases) {
    EndScreensScene scene(LoseOnTap(c.tray, c.row));
    LoseUI* screen = LoseByTap(scene, c.tap);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ReviveThroughVideo(scene, screen));
    scene.Seconds(2.0);
    EXPECT_EQ(GameManager::gameState, c.ends) << "tap " << c.tap << " board " << c.row.size();
    EXPECT_EQ(scene.Board().CountLimit, GameData::DefaultCountLimit);
    if (c.ends == GameState::Win) {
      EXPECT_TRUE(scene.Board().IsWin());
      EXPECT_NE(scene.Frame<WinUI>(), nullptr);
    } else {
      EXPECT_NE(scene.Top<LoseUI>(), nullptr) << "the lose screen again, with its revive offer";
    }
  }
}

TEST(LoseUITest, AVideoClosedEarlyLeavesTheScreenAndReviveWorksOnTheNextVideo) {
  EndScreensScene scene(LoseOnTap({11, 12, 13, 14, 15, 16}, {17, 17, 17, 16, 16, 11, 11}));
  LoseUI* screen = LoseByTap(scene, 17);
  ASSERT_NE(screen, nullptr);
  TheAdsSdk().SetPresenter([](double, const std::function<void(bool)>& ended) { ended(false); });
  scene.TapButton(screen, "Revive");
  // A close without a reward counts as closed once the service has had its grace to report one.
  scene.Seconds(1.0 + NetworkAd::RewardGraceSeconds);
  EXPECT_EQ(scene.Top<LoseUI>(), screen);
  EXPECT_TRUE(GameManager::IsState(GameState::Lose));
  EXPECT_EQ(scene.Board().CountLimit, GameData::DefaultCountLimit);
  int watched = 0;
  int closed = 0;
  for (const Event& e : scene.Events()) {
    if (e.name != "video_ads_watch" || e.parameters["placement"] != "revive") continue;
    ++watched;
    closed += e.parameters["result"] == "Close" ? 1 : 0;
  }
  EXPECT_EQ(watched, 1) << "a video closed early reports one outcome";
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(scene.Board().squares.size(), 7u);

  TheAdsSdk().SetPresenter(nullptr);
  ASSERT_TRUE(ReviveThroughVideo(scene, screen));
  scene.Seconds(2.0);
  EXPECT_TRUE(GameManager::IsState(GameState::Playing));
  EXPECT_EQ(scene.Board().squares.size(), 5u);
}

TEST(LoseUITest, ReplayLoadsTheLevelAfreshAndWithoutAVideoTheNoticeOpens) {
  EndScreensScene scene(LoseOnTap({11, 12, 13, 14, 15, 16}, {17, 17, 17, 16, 16, 11, 11}));
  LoseUI* screen = LoseByTap(scene, 17);
  ASSERT_NE(screen, nullptr);

  ResetAdsSdk(AdsSdkSettings{.fill = 0, .loadDelaySeconds = 0, .videoSeconds = 0, .seed = 1});
  Media::ResetForTests();
  scene.TapButton(screen, "Revive");
  scene.Settle(3);
  ASSERT_NE(scene.Stack()->Current(), nullptr);
  EXPECT_EQ(scene.Stack()->Current()->gameObject->name, "YesNoPopup(Clone)");
  EXPECT_EQ(scene.Stack()->FrameCount(), 2);
  scene.TapButton(scene.Stack()->Current(), "Yes");
  scene.Seconds(1.0);
  EXPECT_EQ(scene.Top<LoseUI>(), screen);

  scene.TapButton(screen, "Replay");
  scene.Seconds(1.0);
  EXPECT_EQ(scene.Stack()->FrameCount(), 0);
  EXPECT_TRUE(GameManager::IsState(GameState::Playing));
  EXPECT_EQ(Settings::CurrentLevel(), 2);
  EXPECT_TRUE(scene.Board().squares.empty());
  EXPECT_EQ(scene.Board().SquareCount(), 9) << "the authored board of the level, dealt anew";
  ASSERT_TRUE(Settings::CurrentBoard().has_value()) << "the new deal is kept as it loaded";
  EXPECT_TRUE(Settings::CurrentBoard()->squares.empty());
}

}  // namespace
