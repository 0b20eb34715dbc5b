// The game's built-in player: it plays levels the way a person does, by tapping tiles and
// buttons through the real touch pipeline, and prints what happened and how smooth it ran.
// It is the game's own end-to-end check and the driver of its measuring runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "model/DealSolver.h"
#include "platform/Vector.h"

class Engine;
class IBackend;
class SquareView;

class Autoplay {
 public:
  Autoplay(const AppOptions& options, IBackend& backend);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  bool Active() const { return levelsWanted > 0; }
  // Looks at the frame just run and queues the next taps; true once every level is played.
  bool AfterFrame(Engine& engine);
  // Prints the summary; the exit code (0 when every level ended, 1 when the player got stuck).
  int Finish();

  // What to do once a level has ended, until the end screens have their own buttons to tap:
  // won true after a win. The app fills it with the level flow's next-level and replay calls.
  std::function<void(bool won)> onLevelOver;

  static constexpr int TapEveryFrames = 14;      // a brisk player: about four taps a second
  static constexpr int ScreenButtonDelay = 150;  // frames a screen stays up before its button is tapped
  static constexpr int StuckFrames = 60 * 240;   // four minutes without a level ending: give up
  static constexpr int MaxHintsPerLevel = 2;     // boosters the player spends on one level
  static constexpr int PlayShotFrame = 150;      // with --screenshot: frames of play before the level's
                                                 // picture, taken once no popup covers the board
  static constexpr int TipWaitFrames = 240;      // frames of play the player waits for a tutorial tip
  static constexpr int TipShotFrame = 20;        // frames a tip is up before its picture is taken
  static constexpr int TipFollowFrame = 40;      // frames a tip is up before the player does what it says

 private:
  void Tap(Vector2 screen);
  // A booster took effect on the board (the level in play's event).
  void OnBoosterEffect();
  // A claim was tapped: counter goes up once the prize is credited (the stocks rise) within a
  // screen delay, else not at all.
  void ExpectCredit(int* counter);
  void CheckCredit();
  // The best open tile and how good it is (1000: completes a set, 500+: joins a face in the tray).
  SquareView* ChooseTile(int& score) const;
  // With --player solver: the next tile of the deal search's winning line, searched again whenever
  // the board or tray is not where the line left it (a new level, a revive); null when the search
  // found no line, or while a completed group still waits to leave the tray.
  SquareView* PlannedTile(bool& waiting);
  // Taps the way onwards on the top screen; answers the button's name, empty when there was none.
  std::string TapScreenButton();
  bool TapHint();
  // The reward screens and the wheel, before the generic button choice: claims on the calendar
  // and the quest screen, a spin when the win screen offers one (waiting for it to land), the way
  // from play through the pause screen to a quest step that can be claimed. True when it acted or
  // is waiting; false leaves the frame to the usual play.
  bool HandleRewards();
  void Shot(const std::string& name);
  // Accepts the privacy notice when it is up (waiting a moment first); true while it is up.
  bool TapNotice();
  void LevelEnded(bool won);
  // Does what the tutorial's tip asks (waiting a moment for it at a level's start); true while
  // the tutorial holds the player's attention.
  bool FollowTutorial();
  // On the opening scene: PLAY once its screen has settled (its picture first); true while there.
  bool TapHome();
  // With --screenshot: "level-NNN-<what>.png" for the level in play, as the player sees its number.
  void SaveShot(const char* what);
  // With --screenshot, once in the first level: pause, open the settings, picture them, close
  // them and resume, all by taps. True while the tour has the screens.
  bool TourSettings(bool screenOpen);
  // Taps the pressable button of that name on the top screen; false when it has none.
  bool TapOnTop(std::string_view name);

  int levelsWanted = 0;
  bool solverPlayer = false;
  std::vector<TilePlace> plan;          // the winning line being played
  size_t planned = 0;                   // taps of it done
  const GameData* planBoard = nullptr;  // the board it was searched on
  std::string screenshotDir;
  IBackend& backend;

  int framesSinceAction = 0;
  int framesInLevel = 0;
  int framesWithScreen = 0;
  int framesWithNotice = 0;
  bool levelOver = false;       // the current level ended; waiting for the next one to start
  bool lost = false;            // the level ended in a loss (a revive may still take it back)
  bool endShotPending = false;  // with --screenshot: the end screen is still to be captured
  enum class Tour { Waiting, Paused, InSettings, Closing, Done };
  Tour tour = Tour::Waiting;    // where the settings tour is
  int tourFrames = 0;           // frames since its last step
  int framesAtHome = 0;         // frames on the opening scene with nothing over it
  int shownLevel = 0;           // the level number on the top bar when the level's picture was taken
  int attempt = 1;              // how many times that level has been pictured in play
  std::map<int, int> attempts;  // level number -> times pictured in play
  int wins = 0;
  int losses = 0;
  int stars = 0;         // stars of every win
  int revives = 0;       // revives granted: a lost level back in play
  int boosters = 0;      // booster effects on the board in play (not presses, not a revive's hints)
  int hintsInLevel = 0;  // Hint presses in this level
  int taps = 0;
  int buttonTaps = 0;
  int dailyClaims = 0;           // daily rewards claimed and credited
  int spins = 0;                 // wheel spins that credited a prize
  bool spinSeen = false;         // the wheel of the current win screen has been seen spinning
  int* creditCounter = nullptr;  // the claim count waiting for its prize, or none
  int64_t walletBeforeClaim = 0;
  int framesWaitingForCredit = 0;
  bool playShotTaken = false;    // with --screenshot: this attempt's play picture is saved
  int questClaims = 0;           // quest steps claimed and credited
  bool questVisit = false;       // on the way to the quest screen, or back from it
  bool questScreenSeen = false;  // the quest screen of this visit has been on top
  int framesSinceQuests = 0;     // frames in play since the last visit
  bool spunThisWin = false;      // the wheel of the current win screen has been spun
  bool calendarShot = false;     // with --screenshot: the calendar and the quests are saved once each
  bool questsShot = false;
  int framesOnRewards = 0;  // frames the reward step has waited
  bool stuck = false;
  bool stepTwoThisLevel = false;  // the level began with the tutorial's Hint step due on it
  int framesWaitingForTip = 0;
  int framesWithTip = 0;
  int tutorialSteps = 0;  // tutorial steps followed
  double lastFrameAt = 0;
  // Real time of each frame, for p50 / p99, counted in 10-microsecond steps up to 100 ms (the last
  // step holds everything slower): the same size after 5 levels as after 300, so a measuring run
  // weighs the game and not the player's notes.
  static constexpr int FrameSteps = 10000;
  static constexpr double FrameStepSeconds = 1e-5;
  std::array<uint32_t, FrameSteps + 1> frameSteps{};
  uint64_t frameCount = 0;
  double FramePercentile(double p) const;
  std::vector<double> levelSeconds;  // game time from a level's start to its end
};
