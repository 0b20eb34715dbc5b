// The player's persisted progress and counters: every property reads or writes one key of the
// preference store when it is used, and nothing is kept in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/GameData.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/StoredObjects.h"

namespace Zelto {

// The three booster stocks the player holds.
enum class Stock : int32_t { Hint, Revert, Shuffle };

// Why a stock changed. Every credit and spend of the game names one, so whoever watches the
// stocks (analytics, a test) can tell a prize from a purchase from a booster used.
enum class StockReason : int32_t {
  Booster,         // a booster button used one on the board
  DailyReward,     // the day's reward of the calendar
  Wheel,           // a prize of the wheel
  Quest,           // a quest step's reward
  RewardPopup,     // the star meter's reward popup
  LevelMilestone,  // every fifth level reached for the first time
};

// One change of a stock, as its observer hears it after the write.
struct StockChange {
  Stock stock = Stock::Hint;
  StockReason reason = StockReason::Booster;
  int32_t amount = 0;   // what was credited (positive) or spent (negative)
  int32_t balance = 0;  // the stock after the change
};

// Static only; main thread only. Reads answer the default of a fresh install for a missing key;
// object reads answer none for a missing, empty or unreadable text. The key strings are a stored
// format: "ROTATION_BLOCK" holds the Hint stock and "COIN" the Shuffle stock.
class Settings {
 public:
  static constexpr const char* CURRENT_LEVEL = "CURRENT_LEVEL";
  static constexpr const char* LEVEL_MAX = "LEVEL_MAX";
  static constexpr const char* HINT = "ROTATION_BLOCK";
  static constexpr const char* REVERT = "REVERT";
  static constexpr const char* SHUFFLE = "COIN";
  static constexpr const char* REMOVE_BLOCK = "REMOVE_BLOCK";
  static constexpr const char* WIN_REWARD = "WIN_REWARD";
  static constexpr const char* WATCH_VIDEO_COUNT = "WATCH_VIDEO_COUNT";
  static constexpr const char* RATED = "RATED";
  static constexpr const char* LANGUAGE = "LANGUAGE";
  static constexpr const char* GDPR = "GDPR";
  static constexpr const char* CACHE_LEVEL = "CACHE_LEVEL";
  static constexpr const char* CURRENT_BOARD = "CURRENT_BOARD";
  static constexpr const char* CACHE_BOARD = "CACHE_BOARD";
  static constexpr const char* REVIEW = "REVIEW";
  static constexpr const char* DATA_LEVEL = "DATA_LEVEL";
  // The undo history of the board in progress: the number of snapshots, each stored as a board
  // under "CURRENT_HISTORY_<i>", oldest first. Written with CURRENT_BOARD, removed with it.
  static constexpr const char* CURRENT_HISTORY = "CURRENT_HISTORY";

  static constexpr int32_t StartingStock = 3;  // Hint, Revert and Shuffle on a fresh install
  // Reads are clamped to what play can reach: level numbers to 0 .. MaxLevel, stocks and counts
  // to 0 .. MaxCount, the star meter to -MaxCount .. MaxCount. Far below the end of an int, so
  // the next level, a bonus or the stars of a win never overflow.
  static constexpr int32_t MaxLevel = 999999;
  static constexpr int32_t MaxCount = 1000000000;

  // What a stored board may hold. The game deals at most four layers of at most 8 x 9 cells (200
  // cells, faces 1 .. the skin's count, 60 today); the bounds leave room for new levels and
  // skins, and stop a hostile store from handing play thousands of layers or tiles.
  static constexpr float MinStoredTime = -1.0f;  // the clock ends a frame's time below zero
  static constexpr int32_t MaxStoredLayers = 8;
  static constexpr int32_t MaxStoredSide = 16;    // cells along x and along y of one layer
  static constexpr int32_t MaxStoredTiles = 256;  // on the board and in the tray together
  static constexpr int32_t MaxStoredFace = 255;
  static constexpr size_t MaxStoredBoardText = 256 * 1024;  // bytes; the largest bounded board is far smaller

  // ---- plain properties ----
  static int32_t CurrentLevel();  // 0-based index of the level being played; default 0
  static void SetCurrentLevel(int32_t value);
  static int32_t LevelMax();  // highest level index reached; default 0
  static void SetLevelMax(int32_t value);
  static int32_t CacheLevel();  // level index CacheBoard belongs to; default 0
  static void SetCacheLevel(int32_t value);
  static int32_t WatchVideoCount();  // videos watched at the prize wheel; default 0
  static void SetWatchVideoCount(int32_t value);
  static int32_t RemoveBlock();  // stock paid by the wheel's remove-block prize; default 0; no event
  static void SetRemoveBlock(int32_t value);
  static int32_t WinReward();  // stars towards the next reward popup; default 0; no event
  static void SetWinReward(int32_t value);
  static bool Rated();            // the player opened the store page; flag, default false
  static std::string Language();  // the language code the player chose in the settings; default empty: the device's
  static void SetLanguage(std::string_view code);
  static void SetRated(bool value);
  static bool Gdpr();  // the player closed the consent popup; flag, default false
  static void SetGdpr(bool value);

  // 30 from LevelMax 100 on, else 15: the stars at which the reward popup opens.
  static int32_t RewardMax();

  // ---- stocks that publish their new value (int) after the write ----
  static int32_t Hint();  // HINT_CHANGED; default 3
  static void SetHint(int32_t value);
  static int32_t Revert();  // REVERT_CHANGED; default 3
  static void SetRevert(int32_t value);
  static int32_t Shuffle();  // SHUFFLE_CHANGED; default 3
  static void SetShuffle(int32_t value);

  // ---- stock operations: Add writes current + value through the setter (no bound, no sign
  // check); Spend refuses (false, nothing written or published) when the stock is below value.
  static void AddHint(int32_t value);
  static void AddRevert(int32_t value);
  static void AddShuffle(int32_t value);
  static void AddRemoveBlock(int32_t value);
  static void AddWinReward(int32_t value);
  static bool SpendHint(int32_t value);
  static bool SpendRevert(int32_t value);
  static bool SpendShuffle(int32_t value);
  static bool SpendRemoveBlock(int32_t value);
  static bool CanHint(int32_t value);
  static bool CanRevert(int32_t value);
  // No check: the meter may go below zero.
  static void SpendWinReward(int32_t value);

  // ---- the one path of the game's stock changes: each names its reason, reaches the store in
  // one commit with whatever the caller groups around it, and is reported to the observer ----
  static int32_t Count(Stock stock);
  // Adds amount, pinned at MaxCount. A negative amount is an error (one line) and writes nothing.
  static void Credit(Stock stock, int32_t amount, StockReason reason);
  // Takes amount when the stock covers it; false (nothing written) when it does not, or when
  // amount is negative (an error, one line).
  static bool Spend(Stock stock, int32_t amount, StockReason reason);
  // Hears every Credit and Spend that wrote; nullptr stops. Not owned.
  static void ObserveStocks(void (*observer)(const StockChange&));

  // Every write made while one lives reaches the store in one commit, or none of them does: a
  // killed game keeps a whole outcome or nothing of it. Groups nest; the outermost one commits.
  using Transaction = IPlayerPrefs::Transaction;

  // ---- objects: each read is a new object parsed from the stored text ----
  // A stored board is taken only as the game writes one: a tray limit of 7 or 9 (the revive's),
  // no more tray tiles than that, a clock from MinStoredTime to 100 seconds, and no more layers,
  // cells, tiles or faces than the bounds below; anything else reads as none with one warning
  // naming the key.
  static std::optional<GameData> CurrentBoard();       // the board in progress
  static void SetCurrentBoard(const GameData* board);  // nullptr stores "no board"
  static void SetCurrentBoard(const GameData& board) { SetCurrentBoard(&board); }
  static std::optional<GameData> CacheBoard();  // the layout of the last level taken, faces not dealt
  static void SetCacheBoard(const GameData* board);
  static void SetCacheBoard(const GameData& board) { SetCacheBoard(&board); }
  static std::optional<ReviewData> Review();  // best stars per level; values read within -MaxCount .. MaxCount
  static void SetReview(const ReviewData* review);
  static void SetReview(const ReviewData& review) { SetReview(&review); }
  static std::optional<::DataLevel> DataLevel();  // a list of boards; nothing in the game writes it
  static void SetDataLevel(const ::DataLevel* list);
  static void SetDataLevel(const ::DataLevel& list) { SetDataLevel(&list); }

  // The board in progress with its undo history (oldest first), in one commit. The snapshots
  // before `unchanged` are already stored as they are and are not written again, so a move
  // costs one board and one snapshot however long the history; stored snapshots beyond the
  // history (taken back by a revert) are removed.
  static void SetBoardInProgress(const GameData& board, const std::vector<GameData>& history, size_t unchanged);
  // The stored undo history, oldest first; none when there is none. A missing or refused
  // snapshot ends it with one warning: the snapshots before it are kept, so undo still reaches
  // back that far. A snapshot taken while a revive's slots were open reads with their limit.
  static std::optional<std::vector<GameData>> BoardHistory();
  // Removes the stored undo history.
  static void ClearBoardHistory();

  // ---- operations ----
  // Removes "CURRENT_BOARD", "CACHE_BOARD" and "CACHE_LEVEL", in that order, with the undo
  // history, in one commit; then saves the store.
  static void ResetData();
  // Keeps the highest value ever reported for level (an equal value rewrites the key).
  static void SetReview(int32_t level, int32_t value);
  // Appends the board to the stored DataLevel; with none stored, nothing is written (one warning).
  static void AddLevel(const GameData& gameData);
  // Opens the store page (the configured prefix followed by the application's identifier), then
  // sets Rated. With no store page configured, or one the opener could not open, Rated stays as
  // it was (one warning) and the answer is false: the player has not been anywhere to rate.
  static bool Rate();
  // The leaderboards are not connected: both do nothing.
  static void PostLeaderboard() {}
  static void LoginLeaderboard() {}

  // How Rate opens an address, answering whether it opened; the app installs its back-end's
  // opener. Without one, the address is logged and counts as opened. An empty function restores that.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  // The address Rate opens.
  static std::string StorePage();
};

}  // namespace Zelto
