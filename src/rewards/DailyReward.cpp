// The claim of one daily reward and the payouts of its kinds.
#include "rewards/DailyReward.h"

#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Backend.h"
#include "rewards/DailyRewards.h"

using Zelto::Settings;

void DailyReward::Initialize(DailyRewards* owner, int index) {
  dailyRewards = owner;
  Index = index;
}

std::string DailyReward::Key() const { return DAILY_REWARD + std::to_string(Index); }

bool DailyReward::GotReward() const { return GetBool(Key(), false); }
void DailyReward::SetGotReward(bool value) { SetBool(Key(), value); }

bool DailyReward::Active() const {
  // The calendar says which reward is open; a row only asks whether it is this one.
  return dailyRewards != nullptr && dailyRewards->ActiveReward() == this;
}

bool DailyReward::Get() {
  // One group: a process killed between the flag and the payout must keep both or neither.
  IPlayerPrefs::Transaction claim;
  if (!Active()) return false;
  SetGotReward(true);
  GetReward();
  return true;
}

void DailyReward::Reset() { IPlayerPrefs::DeleteKey(Key()); }

bool DailyReward::Missed() const {
  return dailyRewards != nullptr && !GotReward() && dailyRewards->DayOffset() > Index;
}

const Sprite* DailyReward::Picture() const {
  Engine* engine = Engine::CurrentOrNull();
  IBackend* backend = engine != nullptr ? engine->GetBackend() : nullptr;
  return backend != nullptr && !sprite.empty() ? backend->Sprites().TryFind(sprite) : nullptr;
}

bool DailyReward::GetBool(std::string_view key, bool defaultValue) { return IPlayerPrefs::GetBool(key, defaultValue); }
void DailyReward::SetBool(std::string_view key, bool value) { IPlayerPrefs::SetBool(key, value); }

void CoinDailyReward::GetReward() {
  Settings::Credit(Zelto::Stock::Shuffle, coin, Zelto::StockReason::DailyReward);
  Debug::Log(
      Debug::Format("DailyReward: day {0} credited {1} coins", {std::to_string(Index + 1), std::to_string(coin)}));
}

void BoosterDailyReward::GetReward() {
  Settings::Credit(stock == Stock::Hint ? Zelto::Stock::Hint : Zelto::Stock::Revert, count,
                   Zelto::StockReason::DailyReward);
}
