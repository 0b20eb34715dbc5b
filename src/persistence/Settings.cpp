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

std::function<void(const std::string&)>& UrlOpener() {
  static std::function<void(const std::string&)> opener;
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
static bool Spend(int32_t (*stock)(), void (*set)(int32_t), int32_t value) {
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

bool Settings::SpendHint(int32_t value) { return Spend(Hint, SetHint, value); }
bool Settings::SpendRevert(int32_t value) { return Spend(Revert, SetRevert, value); }
bool Settings::SpendShuffle(int32_t value) { return Spend(Shuffle, SetShuffle, value); }
bool Settings::SpendRemoveBlock(int32_t value) { return Spend(RemoveBlock, SetRemoveBlock, value); }

bool Settings::CanHint(int32_t value) { return Hint() >= value; }
bool Settings::CanRevert(int32_t value) { return Revert() >= value; }
void Settings::SpendWinReward(int32_t value) { SetWinReward(Minus(WinReward(), value)); }

std::optional<GameData> Settings::CurrentBoard() { return IPlayerPrefs::Get<GameData>(CURRENT_BOARD); }
void Settings::SetCurrentBoard(const GameData* board) { IPlayerPrefs::Set(CURRENT_BOARD, board); }
std::optional<GameData> Settings::CacheBoard() { return IPlayerPrefs::Get<GameData>(CACHE_BOARD); }
void Settings::SetCacheBoard(const GameData* board) { IPlayerPrefs::Set(CACHE_BOARD, board); }
std::optional<ReviewData> Settings::Review() { return IPlayerPrefs::Get<ReviewData>(REVIEW); }
void Settings::SetReview(const ReviewData* review) { IPlayerPrefs::Set(REVIEW, review); }
std::optional<::DataLevel> Settings::DataLevel() { return IPlayerPrefs::Get<::DataLevel>(DATA_LEVEL); }
void Settings::SetDataLevel(const ::DataLevel* list) { IPlayerPrefs::Set(DATA_LEVEL, list); }

void Settings::ResetData() {
  IPlayerPrefs::DeleteKey(CURRENT_BOARD);
  IPlayerPrefs::DeleteKey(CACHE_BOARD);
  IPlayerPrefs::DeleteKey(CACHE_LEVEL);
  IPlayerPrefs::Save();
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

void Settings::SetUrlOpener(std::function<void(const std::string&)> opener) { UrlOpener() = std::move(opener); }

std::string Settings::StorePage() {
  const BuildConfig& config = BuildConfig::Current();
  return config.storePagePrefix + config.applicationIdentifier;
}

void Settings::Rate() {
  const std::string page = StorePage();
  if (UrlOpener()) {
    UrlOpener()(page);
  } else {
    Debug::Log("Rate: open " + page);
  }
  SetRated(true);
}

}  // namespace Zelto
