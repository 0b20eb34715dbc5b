// The coin count-up. The counter shows the Shuffle stock, where the coins are kept; only coins
// that were credited fly, so the count ends where it began plus what was paid.
#include "screens/CoinWinUI.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "persistence/Settings.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "screens/Collector.h"

using Zelto::Settings;

void CoinWinUI::OnEnable() {
  // The balance from the first frame the screen is seen; Start sets it again.
  if (!listening) ShowCoin(Settings::Shuffle());
}

void CoinWinUI::Start() {
  currentCoin = Settings::Shuffle();
  ShowCoin(currentCoin);
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.AddListener(EventKey::COIN_CHANGED_WIN, EventCallback::Of<&CoinWinUI::CoinChangedWin>(this));
  bus.AddListener(EventKey::COIN_CHANGED_SPINER, EventCallback::Of<&CoinWinUI::CoinChangedSpiner>(this));
  listening = true;
}

void CoinWinUI::OnDestroy() {
  if (!listening) return;
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.RemoveListener(EventKey::COIN_CHANGED_WIN, EventCallback::Of<&CoinWinUI::CoinChangedWin>(this));
  bus.RemoveListener(EventKey::COIN_CHANGED_SPINER, EventCallback::Of<&CoinWinUI::CoinChangedSpiner>(this));
  listening = false;
}

void CoinWinUI::CoinChangedWin(const Payload& data) {
  // A win pays in stars towards the chest; no coin is credited, so none flies.
  (void)data;
  currentCoin = Settings::Shuffle();
  ShowCoin(currentCoin);
}

void CoinWinUI::CoinChangedSpiner(const Payload& data) {
  const int* prize = std::any_cast<int>(&data);
  if (prize == nullptr) return;
  AddCoinEffect(spinerPos.Get(), coinIcon.Get(), *prize);
}

int CoinWinUI::ItemCount(int amount) {
  if (amount <= 0) return 0;
  return std::min(amount < CoinsPerItem ? amount : amount / CoinsPerItem, MaxItems);
}

void CoinWinUI::AddCoinEffect(Transform* begin, Transform* target, int amount) {
  // The coins are in the stored balance already: count up to it from where it stood before.
  currentCoin = Settings::Shuffle() - std::max(0, amount);
  ShowCoin(currentCoin);
  Collector* collector = Collector::Instance();
  const int count = ItemCount(amount);
  if (collector == nullptr || count == 0) {
    currentCoin = Settings::Shuffle();
    ShowCoin(currentCoin);
    return;
  }
  collector->EffectCreate(collector->WorldPoint(begin), collector->WorldPoint(target), icon, count, FlightOrder);
  const int share = amount / count;
  const Handle<CoinWinUI> self(this);
  collector->SetHandlers(
      [self, share] {
        CoinWinUI* counter = self.Get();
        if (counter == nullptr) return;
        counter->currentCoin += share;
        counter->ShowCoin(counter->currentCoin);
        if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundButtonClick();
      },
      [self] {
        if (CoinWinUI* counter = self.Get()) counter->ShowCoin(Settings::Shuffle());
      },
      this, FlightOrder);
}

void CoinWinUI::ShowCoin(int value) {
  // A coin count never reads negative.
  if (UI::Text* label = coin.Get()) label->SetText(std::to_string(std::max(0, value)));
}
