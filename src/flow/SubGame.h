// The level in play: the board, its tile views, the undo history of board snapshots and the
// play-time counter. Runs the clock while no screen covers the board, saves the board when the
// app's focus changes, rates a win in stars, and carries out Hint, Shuffle, Revert and Revive.
//
// When a level is decided: only in Decide(), and Decide runs only from the settle (TrayRested,
// once every tray item rests; half a second later when the set that left cleared the board), which follows each take, a
// board set up already cleared or full (Set), and the end of a revive (ReviveRoutine). An empty board wins before a
// full tray loses, and nothing is decided unless the game state is Playing. The clock stands still from the settle
// that cleared the board: the stars and the reported time are those of that moment.
//
// A set leaves the tray's count with the take that completes it, so a quick player's next tap finds its room; its
// pictures wait in the tray until everything rests (or until a take needs their slots), and the clock is credited then.
#pragma once

#include <memory>
#include <vector>

#include "board_view/TrayOwner.h"
#include "model/GameData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

class Game;
class GameLoader;
class SquareView;

class SubGame : public Component, public TrayOwner {
 public:
  SubGame() = default;

  static constexpr int ReviveCountLimit = 9;     // tray slots while the revive hints run
  static constexpr float SecondHintDelay = 1;    // seconds between the two revive hints
  static constexpr int SecondHintAbove = 5;      // a tray above this many tiles gets the second hint
  static constexpr float LastSetSeconds = 0.5f;  // the last set is seen leaving before the win is decided

  Handle<Game> game;                            // the level flow that owns this component
  std::unique_ptr<::GameData> gameData;         // the board in play; null before the first Set
  std::vector<Handle<SquareView>> SquareViews;  // the tile views of the board, in build order
  std::vector<::GameData> gameDatas;            // undo history, oldest first; the last equals the current state
  float timeCount = 0;                          // seconds of play in this level

  // The board builder of the owning Game; null without one.
  ::GameLoader* GameLoader() const;
  ::GameData* GameData() const { return gameData.get(); }
  // Stars gained on the last win beyond the level's previous best; the win screen clears it.
  int StarOffset() const { return starOffset; }
  void SetStarOffset(int value) { starOffset = value; }
  // The state is Playing and the board has a hint to give.
  bool CanHint() const;
  // The history holds an earlier state to go back to.
  bool CanRevert() const { return gameDatas.size() > 1; }

  // Makes board the board in play: builds its views (effect plays the fly-in) and its tray, and
  // records the first snapshot when the history is empty.
  void Set(Game* game_, ::GameData board, bool effect);
  // Destroys every tile view and resets the board builder; the board and history stay.
  void Reset();
  // Empties the undo history.
  void ResetSave();
  // Appends a copy of the board to the history.
  virtual void Save();
  // Stores the board as the saved board in progress, with its undo history, in one commit.
  void SaveToDisk();
  // SaveToDisk while the level is in play (state Playing): after every take and settled move, and when
  // the game quits or the scene is rebuilt. A lost or won level is the level flow's to store.
  void StoreProgress();
  // Takes the stored undo history for the board about to be set, when there is one; false
  // (the history stays empty) when none is stored or it does not end in a board like this one.
  bool ResumeHistory(const ::GameData& board);
  // Recomputes the cover flags and re-tints every tile view.
  void UpdateSquare();
  // Rates the board's time in stars and records them for the current level.
  virtual void Win();

  // Moves the hint's tiles into the tray; false (nothing published) when there is none.
  bool Hint();
  // Goes back to the state before the last tile taken or shuffle; false when there is none.
  bool Revert();
  // Re-deals the faces of the tiles on the board.
  void Shuffle();

  // A booster button's press: one from the stock pays for the booster's effect, and the spend
  // and the board it changed reach the store in one commit. False, and nothing spent, when the
  // stock is empty or the booster cannot act (no hint to give, no earlier state, no board).
  bool UseHint();
  bool UseShuffle();
  bool UseRevert();
  // The tray slides to rest and settles again, so the level is decided on what the board holds.
  void Recheck();
  // The level decided on the board as it stands: Win or Lose through the game manager when the
  // state is Playing and the board is cleared or the tray full. True when it decided.
  bool Decide();

  // After a watched video on the lose screen: two more tray slots, a hint, a second hint a
  // second later when the tray is still crowded, then back to seven slots and play, with the
  // level decided once more. Runs on the main-thread dispatcher, so it outlives the screen.
  static Routine ReviveRoutine();

  // ---- TrayOwner: what the tray view asks ----
  TakeResult TakeTile(SquareView& view) override;
  const ::GameData* Board() const override { return gameData.get(); }
  // The oldest snapshot of the undo history: the level as dealt, also when resumed mid-level.
  const ::GameData* FirstBoard() const override { return gameDatas.empty() ? gameData.get() : &gameDatas.front(); }
  void TrayRested() override;

 protected:
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

 private:
  // CLEAR_BOARD once the layers have flown in and no screen covers the board: the tutorial's cue.
  Routine AnnounceBoard(int layers);
  // Decide once the last set's burst has been seen.
  Routine DecideAfter(float seconds);
  // The sets that left the tray at their take go from the tray view now, each crediting the
  // clock; true when any went.
  bool SettleLeavingSets();
  // Tiles shown in the tray that have already left its count.
  size_t LeavingTiles() const;

  int starOffset = 0;
  Coroutine announcing;         // the pending CLEAR_BOARD of the last load
  bool lastSetShowing = false;  // the board is cleared and the win waits for its last set; the clock stands still
  std::vector<std::vector<SquareRef>> leavingSets;  // sets out of the tray's count still shown, in take order
  size_t storedHistory = 0;  // leading snapshots of gameDatas known to be in the store as they are
};
