// The whole state of one level in play: the stack of layers (bottom first), the tray and the
// clock, with the cover rule, the tray's matching, dealing faces and the board boosters.
#pragma once

#include <vector>

#include "model/BoardData.h"
#include "platform/Vector.h"

// Where a level stands: still in play, won (no tile left on the board) or lost (the tray full).
enum class LevelOutcome : int32_t { Playing = 0, Won = 1, Lost = 2 };

// What one take did: the tray slot the tile went to (-1: the tray was full and nothing changed),
// the tray's copy of the tile, which the tray view shows, and the set the tile completed.
struct TakeResult {
  int32_t slot = -1;               // the slot the tile's picture flies to; -1 when refused
  SquareRef tile;                  // the tray's copy; null when refused
  std::vector<SquareRef> cleared;  // the set this take completed: out of the tray's count at once
  bool Taken() const { return slot >= 0; }
};

// What one settle did: the tray tiles that left in complete groups, and the seconds the clock
// gained for them (0 when none left, or when the clock was too full to gain).
struct SettleResult {
  std::vector<SquareRef> removed;  // the tiles of the groups that left, as they were in the tray
  float timeGiven = 0;             // seconds added to the clock
  bool Cleared() const { return !removed.empty(); }
};

// The payload of SQUARE_RUBY_REMOVED: a set left the tray (published by the level in
// play, read by the effects and the clock).
struct SetCleared {
  Vector3 position;     // world position of the set's middle tile as it vanished
  float timeGiven = 0;  // seconds the clock gained for it
  int count = 0;        // tiles that left
};

class GameData {
 public:
  static constexpr int32_t CountPair = 3;      // size of a matching group
  static constexpr float TimeMax = 100.0f;     // a full clock, in seconds
  static constexpr float AddTimeValue = 5.0f;  // clock bonus per cleared group, in seconds
  static constexpr int32_t DefaultCountLimit = 7;

  int32_t CountLimit = DefaultCountLimit;  // tray slots; the revive raises it to 9 for a moment
  std::vector<BoardData> boardDatas;       // the layers, bottom first; a later layer lies above every earlier one
  std::vector<SquareRef> squares;          // the tray in slot order: copies of the tiles taken

  GameData() = default;
  // A random board of maxLayer layers (bottom 8x8 or 8x9, each layer one smaller), faces not dealt.
  explicit GameData(int32_t maxLayer);
  // Takes the layers as its own; empty tray, full clock, no cover flags computed.
  explicit GameData(std::vector<BoardData> layers);
  // Takes both lists as its own and sets the clock through Time, which publishes TIME_CHANGED.
  GameData(std::vector<BoardData> layers, std::vector<SquareRef> tray, float time);

  // Copies are always deep and explicit: no cell is ever shared between two boards.
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;
  GameData(GameData&&) = default;
  GameData& operator=(GameData&&) = default;

  // A deep copy of the whole state: layers, tray, clock and tray limit (a snapshot taken while a
  // revive's extra slots are open must come back with them); cover flags false; publishes TIME_CHANGED.
  GameData Clone() const;

  // ---- Cover rule ----
  // Recomputes Actived of every cell of every layer: true when no tile of a higher layer lies
  // within half a cell in both directions. Square::MayTake reads the result.
  void UpdateActiveSquare();

  std::vector<Square*> ActiveSquares();  // every cell with a face, covered or not, bottom layer first
  int32_t SquareCount() const;           // cells with a face
  int32_t ActiveCount() const;           // uncovered tiles (reads the cached flags)
  int32_t DeactiveCount() const;         // covered tiles (reads the cached flags)
  // (largest LengthX, largest LengthY) over the layers; a board without layers is an error: (0, 0).
  Vector2 BoardSizeMax() const;

  // ---- Tray and clock ----
  // Copies square into the tray behind the last tile of its face, or at the end. sx receives the
  // copy even when refused. Answers -1 when the tray is full, else the slot the view animates to.
  int32_t AddSquare(const Square& square, SquareRef& sx);
  std::vector<SquareRef> GetPair() const;  // tray tiles that form complete groups, not removed
  bool Reload();                           // removes what GetPair names; true when something went
  bool IsWin() const { return SquareCount() == 0; }
  bool IsLose() const { return static_cast<int32_t>(squares.size()) >= CountLimit; }

  // ---- The rules of one move, in the order they apply ----
  // A tap on square (a cell of this board): copies it into the tray and empties the cell; a set
  // it completes leaves the tray at once, so a quick player's next tap finds the room it made.
  // A full tray refuses and changes nothing. The cover flags are left for the caller to recompute.
  TakeResult Take(Square& square);
  // Once the tray rests: a set that left at its take (left) earns the clock its time, when it is
  // seen leaving; without one, a complete group the tray still holds leaves now and earns it.
  SettleResult Settle(std::vector<SquareRef> left = {});
  // Where the level stands: an empty board wins before a full tray loses.
  LevelOutcome Outcome() const;

  float Time() const { return time; }
  // Sets the clock without publishing TIME_CHANGED: restoring a stored board is not a clock change.
  void RestoreTime(float value) { time = value; }
  void AddTime();               // +5 s while the clock shows at most 95
  void SpendTime(float value);  // runs the clock down while it is above 0
  int32_t GetReview() const;    // stars for the time left: 1 to 3

  // ---- Dealing faces ----
  // Deals faces to every tile of every layer in groups of three; faceCount is the number of
  // face pictures of the skin (faces 1 .. faceCount-1).
  void AddValues(int32_t level, int32_t faceCount);
  // The face list that dealing uses: one entry per group of three.
  static std::vector<int32_t> GetRandoms(int32_t count, int32_t level, int32_t faceCount);

  // ---- Board boosters ----
  std::vector<Square*> GetHintSquares();  // board cells the hint takes, in order; empty when none
  void Shuffle();                         // re-deals the faces of the tiles on the board

  // Builds maxLayer random layers in place, reusing storage; cover flags are not computed.
  // The body of the random-board constructor, shared with the generator's retry loop.
  void BuildRandomLayers(int32_t maxLayer);
  // Counts uncovered tiles, stopping once the count passes limit (the generator only needs to
  // know whether it is at most 15).
  int32_t ActiveCountUpTo(int32_t limit) const;

 private:
  void SetTime(float value);
  std::vector<Square*> RubyTiles();  // cells with a tile and a face, bottom layer first
  int32_t PairFace() const;          // the face GetPair and Reload act on, or 0 when none
  static void ShuffleList(std::vector<Square*>& ts);

  float time = TimeMax;  // the clock, in seconds; written only through SetTime and RestoreTime
};
