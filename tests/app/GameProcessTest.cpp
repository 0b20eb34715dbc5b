// The game binary itself on the command line: a bad command line is refused with one line, and a
// second game on a data directory already in use says so and leaves it alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/DataDir.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdl/SdlImage.h"
#include "screens/Tutorial.h"
#include "support/Pixels.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A started game: its process, with stderr going to a file.
class Game {
 public:
  // Starts the game binary with args, HOME pointed at home so no real player data is in reach.
  // ads is the stand-in's TESSERA_ADS.
  Game(const std::vector<std::string>& args, const std::filesystem::path& home,
       const std::string& ads = "delay=0.1,video=0.5")
      : errFile(home / "stderr.txt"), outFile(home / "stdout.txt") {
    std::vector<std::string> all = {TESSERA_GAME};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"HOME=" + home.string(), "TESSERA_ADS=" + ads};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("TESSERA_"))
        env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Game() {
    if (pid > 0 && !finished) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool Started() const { return pid > 0; }
  bool Running() {
    if (finished) return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) return true;
    finished = true;
    exitStatus = status;
    return false;
  }
  // Waits at most timeout for the game to end; its exit code, or -1 when it did not exit by itself.
  int Wait(std::chrono::seconds timeout = 120s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    if (!finished) return -1;
    return WIFEXITED(exitStatus) ? WEXITSTATUS(exitStatus) : -1;
  }
  void Stop() {
    if (Running()) kill(pid, SIGKILL);
    Wait();
  }
  std::vector<std::string> ErrorLines() const { return Lines(errFile); }
  std::vector<std::string> OutputLines() const { return Lines(outFile); }

 private:
  static std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path errFile;
  std::filesystem::path outFile;
  pid_t pid = -1;
  bool finished = false;
  int exitStatus = 0;
};

// Whether another process holds the data directory's lock right now.
bool HeldByAGame(const std::filesystem::path& dir) {
  const int fd = open((dir / DataDir::LockFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);  // a lock taken here goes with the descriptor
  return held;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::seconds timeout = 60s) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

}  // namespace

// A command line the game cannot start from is refused before anything starts: one line on what
// is wrong, one pointing at --help, exit 2, and nothing made in the player's own data.
TEST(GameProcess, ABadCommandLineIsRefusedWithOneLineAndAPointerToHelp) {
  TempDir home;
  const std::filesystem::path file = home.Path() / "a-file";
  std::ofstream(file) << "not a folder";
  const std::string missing = (home.Path() / "no-assets-here").string();
  struct Case {
    std::vector<std::string> args;  // after --headless --frames 1
    std::string line;               // the one line on what is wrong
  };
  const std::vector<Case> cases = {
      // arguments                                     the line
      {{"--data-dir", ""}, "--data-dir needs a directory"},
      {{"--data-dir", "--autoplay", "3"}, "--data-dir needs a value, not the option --autoplay"},
      {{"--data-dir", file.string()}, "--data-dir " + file.string() + " is not a folder"},
      {{"--data-dir", "/proc/nope/data"}, "--data-dir /proc/nope/data cannot be made: "},
      {{"--data-dir", file.string() + "/data"}, "--data-dir " + file.string() + "/data cannot be made: "},
      {{"--assets", missing}, "--assets " + missing + " is not a folder"},
      {{"--assets", file.string()}, "--assets " + file.string() + " is not a folder"},
      {{"--assets", ""}, "--assets needs a folder"},
      {{"--device-shots", "/proc/nope"}, "--device-shots /proc/nope cannot be made: "},
      {{"--screenshot", "--autoplay"}, "--screenshot needs a value, not the option --autoplay"},
      {{"--screenshot", "/proc/nope"}, "--screenshot /proc/nope cannot be made: "},
      {{"--autoplay"}, "--autoplay needs a value"},
      {{"--bogus"}, "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string label = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
    Game game(args, home.Path());
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 2) << label;
    const std::vector<std::string> lines = game.ErrorLines();
    ASSERT_EQ(lines.size(), 2u) << label << ": " << (lines.empty() ? "" : lines[0]);
    EXPECT_TRUE(lines[0].starts_with("tessera: " + c.line)) << lines[0];
    EXPECT_EQ(lines[1], "Try 'tessera --help' for the options.");
    EXPECT_FALSE(std::filesystem::exists(home.Path() / ".local")) << label << ": the player's own data is touched";
  }
  EXPECT_FALSE(std::filesystem::exists("--autoplay")) << "an option taken for a folder";
}

TEST(GameProcess, ASecondGameOnTheSameDataDirectorySaysSoAndLeavesTheFirstOnesStoreAlone) {
  TempDir home;
  const std::filesystem::path data = home.Path() / "data";
  Game first({"--headless", "--data-dir", data.string()}, home.Path());
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(Eventually([&] { return HeldByAGame(data) || !first.Running(); }));
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(data / PrefsStore::FileName) || !first.Running(); }));
  ASSERT_TRUE(first.Running()) << "the first game plays on";

  TempDir otherHome;
  Game second({"--headless", "--frames", "30", "--data-dir", data.string()}, otherHome.Path());
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Wait(), 1);
  const std::vector<std::string> lines = second.ErrorLines();
  ASSERT_EQ(lines.size(), 1u) << "one line";
  EXPECT_NE(lines[0].find("already running"), std::string::npos) << lines[0];
  EXPECT_TRUE(first.Running()) << "the first game is not disturbed";

  first.Stop();
  size_t aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-")) ++aside;
  EXPECT_EQ(aside, 0u);
  auto store = PrefsStore::Open(data);
  EXPECT_FALSE(store->InMemory());
  EXPECT_TRUE(store->IntegrityCheck());
}
// What the built-in player reports is what happened, as the analytics log has it: a booster's
// effect on the board (not its press, not a revive's own hints), a revive granted, a wheel spin
// paid by a watched video; wins and losses. With no videos to be had, no spin is reported and no
// picture of a spun wheel is saved; with videos, also when the service reports the close first.
TEST(GameProcess, TheBuiltInPlayersSummaryAgreesWithTheAnalyticsLog) {
  struct Case {
    const char* what;
    const char* ads;  // TESSERA_ADS
  };
  const Case cases[] = {
      {"no videos", "fill=0,delay=0.1"},
      {"videos", "delay=0.1,video=0.5"},
      {"videos, close reported first", "delay=0.1,video=0.5,closefirst=1"},
  };
  std::vector<std::unique_ptr<TempDir>> homes;
  std::vector<std::unique_ptr<Game>> games;
  for (const Case& c : cases) {
    homes.push_back(std::make_unique<TempDir>());
    const std::filesystem::path home = homes.back()->Path();
    games.push_back(std::make_unique<Game>(
        std::vector<std::string>{"--headless", "--seed", "5", "--autoplay", "8", "--data-dir", (home / "data").string(),
                                 "--screenshot", (home / "shots").string()},
        home, c.ads));
  }
  for (size_t i = 0; i < games.size(); ++i) {
    const Case& c = cases[i];
    const std::filesystem::path home = homes[i]->Path();
    ASSERT_EQ(games[i]->Wait(std::chrono::seconds(280)), 0) << c.what;
    int played = 0, wanted = 0, won = 0, lost = 0, stars = 0, revives = 0, boosters = 0, spins = 0;
    for (const std::string& line : games[i]->OutputLines()) {
      std::sscanf(line.c_str(), "autoplay: %d of %d levels played: %d won, %d lost; %d stars, %d revives, %d boosters",
                  &played, &wanted, &won, &lost, &stars, &revives, &boosters);
      if (line.starts_with("autoplay: rewards:")) {
        const size_t at = line.find(" wheel spin");
        ASSERT_NE(at, std::string::npos) << line;
        spins = std::stoi(line.substr(line.rfind(' ', at - 1) + 1));
      }
    }
    ASSERT_EQ(played, 8) << c.what;

    // The log's counts, one event per line.
    std::map<std::string, int> seen;
    std::string lastPress;  // the type of the last "boosters" press
    std::ifstream log(home / "data" / "analytics.jsonl");
    for (std::string line; std::getline(log, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(event.is_discarded()) << line;
      const std::string name = event.value("name", "");
      const nlohmann::json& p = event["parameters"];
      if (name == "boosters") lastPress = p.value("type", "");
      if (name == "level_finish") ++seen["finish " + p.value("result", "")];
      if (name == "video_ads_watch" && p.value("result", "") == "Watched")
        ++seen["watched " + p.value("placement", "")];
      // A booster's effect follows its own press; a revive's hints follow the revive's.
      if ((name == "Hint" || name == "Shuffle" || name == "Revert") && lastPress != "revive") ++seen["effect"];
    }
    EXPECT_EQ(won, seen["finish win"]) << c.what;
    EXPECT_EQ(revives, seen["watched revive"]) << c.what;
    EXPECT_EQ(lost, seen["finish lose"] - revives) << c.what << ": a revived loss is not lost";
    EXPECT_EQ(boosters, seen["effect"]) << c.what;
    EXPECT_EQ(spins, seen["watched spin"]) << c.what;
    if (std::string(c.ads).starts_with("fill=0")) {
      EXPECT_EQ(spins, 0) << c.what;
      for (const auto& entry : std::filesystem::directory_iterator(home / "shots"))
        EXPECT_EQ(entry.path().filename().string().find("wheel-spun"), std::string::npos) << entry.path();
    } else {
      EXPECT_GT(spins, 0) << c.what << ": the tour spins the wheel";
    }
  }
}

// A headless tour with a seed repeats whatever the machine is doing: with the ads stand-in's
// answers held up by real time (a slow service, a loaded machine), the same levels are played to
// the same frame at the same moment of the clock, so the summary and the analytics log, stamps
// included, come out the same.
TEST(GameProcess, AHeadlessTourRepeatsWhenTheAdsServiceIsSlow) {
  const char* const ads[] = {"delay=0,video=0", "delay=0,video=0,lag=0.03"};
  std::vector<std::unique_ptr<TempDir>> homes;
  std::vector<std::unique_ptr<Game>> games;
  for (const char* settings : ads) {
    homes.push_back(std::make_unique<TempDir>());
    const std::filesystem::path home = homes.back()->Path();
    games.push_back(
        std::make_unique<Game>(std::vector<std::string>{"--headless", "--seed", "7", "--now", "2027-01-04T09:00:00",
                                                        "--autoplay", "3", "--data-dir", (home / "data").string()},
                               home, settings));
  }
  // What a run did: its summary, the frame times (real, so left out) replaced by the frame count
  // and the level times; then the analytics log's lines.
  const auto record = [&](size_t i) {
    std::vector<std::string> lines;
    for (const std::string& line : games[i]->OutputLines()) {
      if (!line.starts_with("autoplay:")) continue;
      const size_t over = line.find(" over ");
      lines.push_back(over != std::string::npos && line.find("frame time") != std::string::npos ? line.substr(over)
                                                                                                : line);
    }
    std::ifstream log(homes[i]->Path() / "data" / "analytics.jsonl");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  };
  for (auto& game : games) ASSERT_EQ(game->Wait(std::chrono::seconds(200)), 0);
  const std::vector<std::string> quick = record(0);
  const std::vector<std::string> slow = record(1);
  ASSERT_GT(quick.size(), 3U) << "a summary and some events";
  const size_t same =
      static_cast<size_t>(std::mismatch(quick.begin(), quick.end(), slow.begin(), slow.end()).first - quick.begin());
  EXPECT_TRUE(quick == slow) << "first difference at line " << same << ": "
                             << (same < quick.size() ? quick[same] : "(end)") << " against "
                             << (same < slow.size() ? slow[same] : "(end)");
}

// A player who learnt the first tap and has come to the first board where a Hint pays: the
// built-in player waits for the Hint tip there, follows it with a real press, and its picture is
// saved. The day's calendar opens by itself on that start too; the tip waits for it.
TEST(GameProcess, TheBuiltInPlayerFollowsTheHintTipWhereAHintFirstPays) {
  const TempDir home;
  const std::filesystem::path data = home.Path() / "data";
  const std::filesystem::path shots = home.Path() / "shots";
  std::filesystem::create_directories(data);
  PlayerPrefs::Use(data);
  Zelto::Settings::SetCurrentLevel(Tutorial::HintTipLevel - 1);
  Zelto::Settings::SetLevelMax(Tutorial::HintTipLevel - 1);
  IPlayerPrefs::SetInt("PrivacyStatement", 1);
  Tutorial::SetRemoveBlock(true);
  PlayerPrefs::Close();

  Game game(
      {"--headless", "--seed", "5", "--autoplay", "1", "--data-dir", data.string(), "--screenshot", shots.string()},
      home.Path());
  ASSERT_EQ(game.Wait(std::chrono::seconds(200)), 0);
  int steps = -1;
  int dailies = -1;
  for (const std::string& line : game.OutputLines()) {
    if (const size_t at = line.find(" tutorial steps"); at != std::string::npos)
      steps = std::stoi(line.substr(line.rfind(' ', at - 1) + 1));
    std::sscanf(line.c_str(), "autoplay: rewards: %d daily", &dailies);
  }
  EXPECT_EQ(steps, 1) << "the Hint step, followed";
  EXPECT_EQ(dailies, 1) << "the calendar came first and was answered";
  char name[64];
  std::snprintf(name, sizeof name, "level-%03d-tutorial-rotation-block.png", Tutorial::HintTipLevel);
  // The step's picture is the game's window as the player saw it, not a blank frame.
  const Image shot = LoadPng((shots / name).string());
  EXPECT_EQ(shot.width, 540) << name;
  EXPECT_EQ(shot.height, 960) << name;
  EXPECT_GT(pixels::Colours(shot), 100u) << name;
  PlayerPrefs::Use(data);
  EXPECT_TRUE(Tutorial::RotationBlock()) << "the step is stored as done";
  PlayerPrefs::Close();
}
