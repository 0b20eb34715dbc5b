// Quitting the real game in the middle of a level, from outside as a person or the system does:
// SIGTERM to the headless game, and the window manager's close on a window (run under Xvfb). The
// game ends on its own and the board on screen, clock included, is the one a restart resumes.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "GameProcess.h"
#include "WindowClose.h"
#include "support/TempDir.h"

namespace {

using namespace game_process;
using Zelto::Settings;

constexpr float StoredClock = 90;  // the clock of the board in progress as the test stores it

// Level 1 in progress: nine tiles in three faces, an empty tray, ninety seconds left.
void SeedStore(const std::filesystem::path& dir) {
  PlayerPrefs::Use(dir);
  Settings::SetCurrentLevel(1);
  Settings::SetLevelMax(1);
  IPlayerPrefs::SetInt("PrivacyStatement", 1);
  std::string cells;
  for (int i = 0; i < 9; ++i)
    cells += std::string(i ? "," : "") + R"({"index":)" + std::to_string(i) + R"(,"value":)" +
             std::to_string(1 + i / 3) + R"(,"type":1})";
  IPlayerPrefs::SetString(Settings::CURRENT_BOARD,
                          R"({"CountLimit":7,"boardDatas":[{"board":{"coordinates":{"x":3,"y":3},"data":[)" + cells +
                              R"(]}}],"squares":[],"time":90})");
  PlayerPrefs::Close();
}

int reportFd = -1;  // in the child: where each store write is reported
void ReportWrite() {
  const char byte = 'w';
  if (write(reportFd, &byte, 1) != 1) _exit(98);
}

// The game on a seeded store in a child that reports its store writes; answers its pid and the
// read end of the report pipe.
pid_t StartGame(const std::filesystem::path& dir, bool window, int& reports) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = Start([&] {
    close(fds[0]);
    SeedStore(dir);
    reportFd = fds[1];
    PrefsStore::ObserveCommits(&ReportWrite);
    return Run(dir, {}, window);
  });
  close(fds[1]);
  reports = fds[0];
  return pid;
}

// Waits until the child has written to the store (its level has loaded), then lets it play on a
// moment, so the clock has run since.
bool WaitForTheLevel(int reports) {
  pollfd p{reports, POLLIN, 0};
  if (poll(&p, 1, 60000) != 1) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  return true;
}

// The child's end within a minute; -200 when it did not end.
int WaitForExit(pid_t pid) {
  for (int i = 0; i < 600; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFSIGNALED(status)) return -WTERMSIG(status);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -100;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  Wait(pid);
  return -200;
}

// After the quit: the board kept is the level as it stood, its clock run down since it loaded.
void ExpectTheBoardAsItStood(const std::filesystem::path& dir) {
  PlayerPrefs::Use(dir);
  const std::optional<GameData> board = Settings::CurrentBoard();
  const std::optional<std::vector<GameData>> history = Settings::BoardHistory();
  PlayerPrefs::Close();
  ASSERT_TRUE(board.has_value());
  EXPECT_EQ(board->SquareCount(), 9);
  EXPECT_LT(board->Time(), StoredClock - 0.04f) << "the clock at the quit, not the one at the load";
  EXPECT_GT(board->Time(), 0.0f);
  ASSERT_TRUE(history.has_value());
  EXPECT_EQ(history->size(), 1u);
  EXPECT_EQ(RestartResumes(dir), 0) << "the restarted level is the board kept at the quit";
}

TEST(QuitTest, SigtermMidLevelEndsTheGameWithTheBoardKept) {
  TempDir dir;
  int reports = -1;
  const pid_t pid = StartGame(dir.Path(), false, reports);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForTheLevel(reports));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(pid), 0) << "SIGTERM ends the game through its own quit";
  close(reports);
  ExpectTheBoardAsItStood(dir.Path());
}

TEST(QuitTest, ClosingTheWindowMidLevelEndsTheGameWithTheBoardKept) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: CTest runs this case under xvfb-run -a";
  TempDir dir;
  int reports = -1;
  const pid_t pid = StartGame(dir.Path(), true, reports);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForTheLevel(reports));

  ASSERT_TRUE(SendWindowClose("Tessera")) << "the game's window is not on the display";

  EXPECT_EQ(WaitForExit(pid), 0) << "the window's close ends the game through its own quit";
  close(reports);
  ExpectTheBoardAsItStood(dir.Path());
}

}  // namespace
