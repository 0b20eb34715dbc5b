// The real game in a process of its own, for the tests that stop it from outside: the run with
// the game's own command line, a forked child with its exit or signal, and a restart that checks
// the level it loads is the board the store kept.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunTessera.h"
#include "core/EventDispatcher.h"
#include "flow/Game.h"
#include "flow/SubGame.h"
#include "model/GameData.h"
#include "persistence/Settings.h"
#include "persistence/StoredJson.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game_process {

// The game with the given options after the common ones (headless unless window is true).
inline int Run(const std::filesystem::path& dir, const std::vector<std::string>& extra, bool window = false) {
  std::vector<std::string> args = {"tessera", "--seed", "5", "--data-dir", dir.string()};
  if (!window) args.insert(args.begin() + 1, "--headless");
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return RunTessera(static_cast<int>(argv.size()), argv.data());
}

// Starts body in a forked child, its output silenced (a failure shows in its exit code); no
// video ever fills there, so a lost level is replayed rather than revived.
template <class Body>
pid_t Start(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(99);
    setenv("TESSERA_ADS", "fill=0,delay=0", 1);
    _exit(body());
  }
  return pid;
}

// The child's exit code, or -signal when a signal ended it.
inline int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -100;
}

template <class Body>
int InChild(Body body) {
  return Wait(Start(body));
}

// What a restart finds, checked in the restarted game when its level loads.
struct RestartCheck {
  std::string storedBoard;   // the board in progress as stored, settled the way a load settles it
  size_t storedHistory = 0;  // snapshots of the stored undo history
  int result = 1;            // 0: the level loaded the stored board with its history; else what differed

  void OnLoad(const Payload&) {
    const Game* game = Game::TryInstance();
    const SubGame* play = game != nullptr ? game->SubGame() : nullptr;
    if (play == nullptr || play->GameData() == nullptr) {
      result = 2;
    } else if (!storedBoard.empty() && ToJson(*play->GameData()) != storedBoard) {
      result = 3;
    } else if (storedHistory > 0 && play->gameDatas.size() != storedHistory) {
      result = 4;
    } else {
      result = 0;
    }
  }
};

// Starts the game again on dir for a few frames: 0 when the level it loads is the stored board
// with the stored history.
inline int RestartResumes(const std::filesystem::path& dir) {
  return InChild([&] {
    RestartCheck check;
    PlayerPrefs::Use(dir);
    if (std::optional<GameData> board = Zelto::Settings::CurrentBoard()) {
      board->Reload();  // a tray stored between a take and its settle loses its complete groups on load
      check.storedBoard = ToJson(*board);
      if (std::optional<std::vector<GameData>> history = Zelto::Settings::BoardHistory())
        check.storedHistory = history->size();
    }
    PlayerPrefs::Close();
    EventDispatcher::Instance().AddListener(EventKey::LOAD_LEVEL, EventCallback::Of<&RestartCheck::OnLoad>(&check));
    Run(dir, {"--frames", "3"});
    return check.result;
  });
}

}  // namespace game_process
