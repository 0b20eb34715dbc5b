// Every settings property as one call to the preference facade, the stock events, and the
// review, reset and rating operations.
#include "persistence/Settings.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/EventDispatcher.h"
#include "persistence/BuildConfig.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/StoredJson.h"

namespace Zelto {

namespace {

std::function<bool(const std::string&)>& UrlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

void SetStock(const char* key, EventKey changed, int32_t value) {
  IPlayerPrefs::SetInt(key, value);
  EventDispatcher::Instance().Dispatch(changed, Payload(static_cast<int>(value)));
}

// A stored number outside what the game can reach (a damaged or hand-edited store) reads as the
// nearest value inside it, so no screen or level step adds past the end of an int.
int32_t Clamped(const char* key, int32_t defaultValue, int32_t low, int32_t high) {
  return std::clamp(IPlayerPrefs::GetInt(key, defaultValue), low, high);
}
}  // namespace

int32_t Settings::CurrentLevel() { return Clamped(CURRENT_LEVEL, 0, 0, MaxLevel); }
void Settings::SetCurrentLevel(int32_t value) { IPlayerPrefs::SetInt(CURRENT_LEVEL, value); }
int32_t Settings::LevelMax() { return Clamped(LEVEL_MAX, 0, 0, MaxLevel); }
void Settings::SetLevelMax(int32_t value) { IPlayerPrefs::SetInt(LEVEL_MAX, value); }
int32_t Settings::CacheLevel() { return Clamped(CACHE_LEVEL, 0, 0, MaxLevel); }
void Settings::SetCacheLevel(int32_t value) { IPlayerPrefs::SetInt(CACHE_LEVEL, value); }
int32_t Settings::WatchVideoCount() { return Clamped(WATCH_VIDEO_COUNT, 0, 0, MaxCount); }
void Settings::SetWatchVideoCount(int32_t value) { IPlayerPrefs::SetInt(WATCH_VIDEO_COUNT, value); }
int32_t Settings::RemoveBlock() { return Clamped(REMOVE_BLOCK, 0, 0, MaxCount); }
void Settings::SetRemoveBlock(int32_t value) { IPlayerPrefs::SetInt(REMOVE_BLOCK, value); }
// The meter may go below zero (SpendWinReward does not check), so only its size is bounded.
int32_t Settings::WinReward() { return Clamped(WIN_REWARD, 0, -MaxCount, MaxCount); }
void Settings::SetWinReward(int32_t value) { IPlayerPrefs::SetInt(WIN_REWARD, value); }
bool Settings::Rated() { return IPlayerPrefs::GetBool(RATED, false); }
std::string Settings::Language() { return IPlayerPrefs::GetString(LANGUAGE); }
void Settings::SetLanguage(std::string_view code) { IPlayerPrefs::SetString(LANGUAGE, code); }
void Settings::SetRated(bool value) { IPlayerPrefs::SetBool(RATED, value); }
bool Settings::Gdpr() { return IPlayerPrefs::GetBool(GDPR, false); }
void Settings::SetGdpr(bool value) { IPlayerPrefs::SetBool(GDPR, value); }

int32_t Settings::RewardMax() { return LevelMax() > 99 ? 30 : 15; }

int32_t Settings::Hint() { return Clamped(HINT, StartingStock, 0, MaxCount); }
void Settings::SetHint(int32_t value) { SetStock(HINT, EventKey::HINT_CHANGED, value); }
int32_t Settings::Revert() { return Clamped(REVERT, StartingStock, 0, MaxCount); }
void Settings::SetRevert(int32_t value) { SetStock(REVERT, EventKey::REVERT_CHANGED, value); }
int32_t Settings::Shuffle() { return Clamped(SHUFFLE, StartingStock, 0, MaxCount); }
void Settings::SetShuffle(int32_t value) { SetStock(SHUFFLE, EventKey::SHUFFLE_CHANGED, value); }

// Sums wrap like the stored 32-bit ints they are, never as signed overflow.
static int32_t Plus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
static int32_t Minus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A spend reads the stock once and writes through the setter only when the stock covers it.
static bool SpendFrom(int32_t (*stock)(), void (*set)(int32_t), int32_t value) {
  const int32_t current = stock();
  if (current < value) return false;
  set(Minus(current, value));
  return true;
}

void Settings::AddHint(int32_t value) { SetHint(Plus(Hint(), value)); }
void Settings::AddRevert(int32_t value) { SetRevert(Plus(Revert(), value)); }
void Settings::AddShuffle(int32_t value) { SetShuffle(Plus(Shuffle(), value)); }
void Settings::AddRemoveBlock(int32_t value) { SetRemoveBlock(Plus(RemoveBlock(), value)); }
void Settings::AddWinReward(int32_t value) { SetWinReward(Plus(WinReward(), value)); }

bool Settings::SpendHint(int32_t value) { return SpendFrom(Hint, SetHint, value); }
bool Settings::SpendRevert(int32_t value) { return SpendFrom(Revert, SetRevert, value); }
bool Settings::SpendShuffle(int32_t value) { return SpendFrom(Shuffle, SetShuffle, value); }
bool Settings::SpendRemoveBlock(int32_t value) { return SpendFrom(RemoveBlock, SetRemoveBlock, value); }

namespace {

void (*stockObserver)(const StockChange&) = nullptr;

const char* StockName(Stock stock) {
  switch (stock) {
    case Stock::Hint:
      return "Hint";
    case Stock::Revert:
      return "Revert";
    case Stock::Shuffle:
      return "Shuffle";
  }
  return "?";
}

void Write(Stock stock, int32_t value) {
  switch (stock) {
    case Stock::Hint:
      Settings::SetHint(value);
      return;
    case Stock::Revert:
      Settings::SetRevert(value);
      return;
    case Stock::Shuffle:
      Settings::SetShuffle(value);
      return;
  }
}

}  // namespace

int32_t Settings::Count(Stock stock) {
  switch (stock) {
    case Stock::Hint:
      return Hint();
    case Stock::Revert:
      return Revert();
    case Stock::Shuffle:
      return Shuffle();
  }
  return 0;
}

void Settings::Credit(Stock stock, int32_t amount, StockReason reason) {
  if (amount < 0) {
    Debug::LogError(Debug::Format("[Settings] a credit of {0} to the {1} stock is refused",
                                  {std::to_string(amount), StockName(stock)}));
    return;
  }
  const Transaction group;
  const auto sum = std::min<int64_t>(int64_t{Count(stock)} + amount, MaxCount);
  Write(stock, static_cast<int32_t>(sum));
  if (stockObserver != nullptr) stockObserver({stock, reason, amount, static_cast<int32_t>(sum)});
}

bool Settings::Spend(Stock stock, int32_t amount, StockReason reason) {
  if (amount < 0) {
    Debug::LogError(Debug::Format("[Settings] a spend of {0} from the {1} stock is refused",
                                  {std::to_string(amount), StockName(stock)}));
    return false;
  }
  const int32_t current = Count(stock);
  if (current < amount) return false;
  const Transaction group;
  Write(stock, current - amount);
  if (stockObserver != nullptr) stockObserver({stock, reason, -amount, current - amount});
  return true;
}

void Settings::ObserveStocks(void (*observer)(const StockChange&)) { stockObserver = observer; }

bool Settings::CanHint(int32_t value) { return Hint() >= value; }
bool Settings::CanRevert(int32_t value) { return Revert() >= value; }
void Settings::SpendWinReward(int32_t value) { SetWinReward(Minus(WinReward(), value)); }

namespace {

constexpr int32_t ReviveCountLimit = 9;  // the tray limit while a revive's hints run

// Why a board read from the store is not one the game could have written; empty when it is.
std::string OutOfRange(const GameData& board) {
  const bool limitOk = board.CountLimit == GameData::DefaultCountLimit || board.CountLimit == ReviveCountLimit;
  if (!limitOk || static_cast<int32_t>(board.squares.size()) > board.CountLimit) {
    return Debug::Format("tray limit {0}, {1} tray tiles",
                         {Debug::Str(board.CountLimit), Debug::Str(static_cast<int>(board.squares.size()))});
  }
  const float time = board.Time();
  if (!(time >= Settings::MinStoredTime && time <= GameData::TimeMax)) {  // NaN fails too
    return "clock " + Debug::Str(time);
  }
  if (board.boardDatas.size() > static_cast<size_t>(Settings::MaxStoredLayers)) {
    return Debug::Format("{0} layers",
                         {Debug::Str(static_cast<int>(std::min<size_t>(board.boardDatas.size(), INT32_MAX)))});
  }
  const auto faceOk = [](const Square& tile) { return tile.value >= 0 && tile.value <= Settings::MaxStoredFace; };
  int64_t tiles = 0;
  for (const BoardData& layer : board.boardDatas) {
    const Coordinates& size = layer.board.coordinates;
    if (size.x > Settings::MaxStoredSide || size.y > Settings::MaxStoredSide) {
      return Debug::Format("a layer of {0} x {1} cells", {Debug::Str(size.x), Debug::Str(size.y)});
    }
    for (const Square& cell : layer.board.data) {
      if (cell.type == Square::Type::Ruby) ++tiles;
      if (!faceOk(cell)) return "face " + Debug::Str(cell.value);
    }
  }
  for (const SquareRef& tile : board.squares) {
    if (tile && !faceOk(*tile)) return "face " + Debug::Str(tile->value);
  }
  tiles += static_cast<int64_t>(board.squares.size());
  if (tiles > Settings::MaxStoredTiles) return Debug::Format("{0} tiles", {Debug::Str(static_cast<int>(tiles))});
  return {};
}

// A board read from the store, taken only when the game could have written it. Answers none
// without a word for a missing or empty key; for anything else refused, none with why filled.
std::optional<GameData> ParseBoard(std::string_view key, std::string& why) {
  why.clear();
  const std::string text = IPlayerPrefs::GetString(key);
  if (text.empty()) return std::nullopt;
  // Refused before parsing: a text far longer than any board is not worth the memory it takes.
  if (text.size() > Settings::MaxStoredBoardText) {
    why = Debug::Format("is out of range ({0} bytes of text)", {Debug::Str(static_cast<int>(text.size()))});
    return std::nullopt;
  }
  GameData board;
  if (!FromJson(text, board)) {
    why = "is not a GameData";
    return std::nullopt;
  }
  const std::string range = OutOfRange(board);
  if (range.empty()) return board;
  why = "is out of range (" + range + ")";
  return std::nullopt;
}

void WarnRefused(std::string_view key, const std::string& why) {
  Debug::LogWarning(Debug::Format("Settings: the board stored under '{0}' {1}; read as none", {std::string(key), why}));
}

std::optional<GameData> ReadBoard(std::string_view key) {
  std::string why;
  std::optional<GameData> board = ParseBoard(key, why);
  if (!why.empty()) WarnRefused(key, why);
  return board;
}

// A snapshot of the undo history. One taken while a revive's nine slots were open may hold
// more tiles than the usual seven and carry the usual limit (older versions copied the board
// without its limit): it is read by the limit it was taken with, nine.
std::optional<GameData> ReadSnapshot(std::string_view key, std::string& why) {
  std::optional<GameData> snapshot = ParseBoard(key, why);
  if (snapshot || why.empty()) return snapshot;
  // Only the tray's count may be off: the same text read with the revive's limit, every other
  // bound checked as before.
  GameData board;
  const std::string text = IPlayerPrefs::GetString(key);
  if (text.size() > Settings::MaxStoredBoardText || !FromJson(text, board)) return std::nullopt;
  const auto tray = static_cast<int32_t>(board.squares.size());
  if (board.CountLimit != GameData::DefaultCountLimit || tray <= board.CountLimit || tray > ReviveCountLimit) {
    return std::nullopt;
  }
  board.CountLimit = ReviveCountLimit;
  if (!OutOfRange(board).empty()) return std::nullopt;
  why.clear();
  return board;
}

std::string HistoryKey(size_t index) { return std::string(Settings::CURRENT_HISTORY) + "_" + std::to_string(index); }

// The stored history length, never below 0.
size_t StoredHistoryCount() {
  const int32_t count = IPlayerPrefs::GetInt(Settings::CURRENT_HISTORY, 0);
  return count > 0 ? static_cast<size_t>(count) : 0;
}

}  // namespace

std::optional<GameData> Settings::CurrentBoard() { return ReadBoard(CURRENT_BOARD); }
void Settings::SetCurrentBoard(const GameData* board) { IPlayerPrefs::Set(CURRENT_BOARD, board); }
std::optional<GameData> Settings::CacheBoard() { return ReadBoard(CACHE_BOARD); }
void Settings::SetCacheBoard(const GameData* board) { IPlayerPrefs::Set(CACHE_BOARD, board); }
std::optional<ReviewData> Settings::Review() {
  std::optional<ReviewData> review = IPlayerPrefs::Get<ReviewData>(REVIEW);
  // Star values are bounded like the stored counts, so the stars a win adds over the best so
  // far, and any sum of them, stay far inside an int.
  if (review)
    for (ReviewData::Data& entry : review->datas) entry.value = std::clamp(entry.value, -MaxCount, MaxCount);
  return review;
}
void Settings::SetReview(const ReviewData* review) { IPlayerPrefs::Set(REVIEW, review); }
std::optional<::DataLevel> Settings::DataLevel() { return IPlayerPrefs::Get<::DataLevel>(DATA_LEVEL); }
void Settings::SetDataLevel(const ::DataLevel* list) { IPlayerPrefs::Set(DATA_LEVEL, list); }

void Settings::SetBoardInProgress(const GameData& board, const std::vector<GameData>& history, size_t unchanged) {
  const Transaction group;
  const size_t stored = StoredHistoryCount();
  // Snapshots the store lacks (a loss or a level change removed them) are written again.
  for (size_t i = std::min({unchanged, stored, history.size()}); i < history.size(); ++i)
    IPlayerPrefs::Set(HistoryKey(i), history[i]);
  // Snapshots are stored from the first on without a gap, so the first missing one ends the
  // removal (a damaged count cannot make it run on).
  for (size_t i = history.size(); i < stored && IPlayerPrefs::HasKey(HistoryKey(i)); ++i)
    IPlayerPrefs::DeleteKey(HistoryKey(i));
  if (stored != history.size()) IPlayerPrefs::SetInt(CURRENT_HISTORY, static_cast<int32_t>(history.size()));
  IPlayerPrefs::Set(CURRENT_BOARD, board);
}

std::optional<std::vector<GameData>> Settings::BoardHistory() {
  const size_t count = StoredHistoryCount();
  if (count == 0) return std::nullopt;
  // No room is reserved up front: a damaged count must not size an allocation.
  std::vector<GameData> history;
  for (size_t i = 0; i < count; ++i) {
    std::string why;
    std::optional<GameData> snapshot = ReadSnapshot(HistoryKey(i), why);
    if (!snapshot) {
      // Undo goes back as far as the snapshots before it: one bad snapshot costs only the later ones.
      Debug::LogWarning(Debug::Format(
          "Settings: the undo history has no readable snapshot {0} of {1} (it {2}); kept the {0} before it",
          {Debug::Str(static_cast<int>(i)), Debug::Str(static_cast<int>(std::min<size_t>(count, INT32_MAX))),
           why.empty() ? std::string("is missing") : why}));
      break;
    }
    history.push_back(std::move(*snapshot));
  }
  if (history.empty()) return std::nullopt;
  return history;
}

void Settings::ClearBoardHistory() {
  const Transaction group;
  const size_t stored = StoredHistoryCount();
  for (size_t i = 0; i < stored && IPlayerPrefs::HasKey(HistoryKey(i)); ++i) IPlayerPrefs::DeleteKey(HistoryKey(i));
  if (IPlayerPrefs::HasKey(CURRENT_HISTORY)) IPlayerPrefs::DeleteKey(CURRENT_HISTORY);
}

void Settings::ResetData() {
  const Transaction group;
  IPlayerPrefs::DeleteKey(CURRENT_BOARD);
  IPlayerPrefs::DeleteKey(CACHE_BOARD);
  IPlayerPrefs::DeleteKey(CACHE_LEVEL);
  ClearBoardHistory();
  IPlayerPrefs::Save();  // runs once the group has committed
}

void Settings::SetReview(int32_t level, int32_t value) {
  ReviewData review = Review().value_or(ReviewData{});
  if (review.ContainsKey(level) && review.Item(level) > value) return;
  review.SetItem(level, value);
  SetReview(review);
}

void Settings::AddLevel(const GameData& gameData) {
  std::optional<::DataLevel> list = DataLevel();
  if (!list) {
    // There is nothing to append to; writing a new list here would be a guess at its meaning.
    Debug::LogWarning("Settings.AddLevel: no DATA_LEVEL is stored; the board is not added");
    return;
  }
  // A deep copy through the stored form: Clone would publish the copy's clock as a clock change.
  GameData copy;
  FromJson(ToJson(gameData), copy);
  list->gameDatas.push_back(std::move(copy));
  SetDataLevel(*list);
}

void Settings::SetUrlOpener(std::function<bool(const std::string&)> opener) { UrlOpener() = std::move(opener); }

std::string Settings::StorePage() {
  const BuildConfig& config = BuildConfig::Current();
  return config.storePagePrefix + config.applicationIdentifier;
}

bool Settings::Rate() {
  const BuildConfig& config = BuildConfig::Current();
  if (config.storePagePrefix.empty() || config.applicationIdentifier.empty()) {
    Debug::LogWarning("Rate: no store page is configured");
    return false;
  }
  const std::string page = StorePage();
  if (UrlOpener()) {
    if (!UrlOpener()(page)) {
      Debug::LogWarning("Rate: the store page could not be opened: " + page);
      return false;
    }
  } else {
    Debug::Log("Rate: open " + page);
  }
  SetRated(true);
  return true;
}

}  // namespace Zelto
