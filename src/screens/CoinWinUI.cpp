// The coin count-up. The counter shows the Shuffle stock, where the coin prizes are kept; the
// flying coins only animate the last amount towards it.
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
  // The start value from the first frame the screen is seen; Start sets it again.
  if (!listening) ShowCoin(Settings::Shuffle() - WinBonus);
}

void CoinWinUI::Start() {
  currentCoin = Settings::Shuffle() - WinBonus;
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
  (void)data;  // the win's coins are always WinBonus
  AddCoinEffect(winPos.Get(), coinIcon.Get(), WinBonus);
}

void CoinWinUI::CoinChangedSpiner(const Payload& data) {
  const int* prize = std::any_cast<int>(&data);
  if (prize == nullptr) return;
  AddCoinEffect(spinerPos.Get(), coinIcon.Get(), *prize);
}

void CoinWinUI::AddCoinEffect(Transform* begin, Transform* target, int amount) {
  Collector* collector = Collector::Instance();
  if (collector == nullptr) return;
  const int count = std::clamp(amount / CoinsPerItem, 0, MaxItems);
  // Below ten coins nothing flies and the counter keeps its value.
  if (count == 0) return;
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
  // The count-up starts a whole win bonus below the stock, which a small stock puts below zero; a
  // coin count never reads negative, so those steps show 0 until the total arrives.
  if (UI::Text* label = coin.Get()) label->SetText(std::to_string(std::max(0, value)));
}
