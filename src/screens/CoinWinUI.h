// The coin counter of the win screen: coins burst out at the win (or at the prize wheel) and fly
// to the counter, which climbs by its share on every arrival and shows the balance at the end.
#pragma once

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Transform;
struct Sprite;
namespace UI {
class Text;
}

class CoinWinUI final : public Component {
 public:
  static constexpr int WinBonus = 100;      // coins animated for a win
  static constexpr int CoinsPerItem = 10;   // coins one flying item stands for (the item count is amount / 10)
  static constexpr int MaxItems = 20;       // at most this many coins fly at once
  static constexpr int FlightOrder = 1015;  // canvas order of a flying coin

  Handle<UI::Text> coin;         // the counter
  Handle<Transform> coinIcon;    // where the coins fly
  Handle<Transform> winPos;      // where the coins of a win start
  Handle<Transform> spinerPos;   // where the coins of a prize-wheel win start
  const Sprite* icon = nullptr;  // the coin picture (set in the template)
  int currentCoin = 0;           // the value shown while coins fly

  CoinWinUI() = default;
  CoinWinUI(const CoinWinUI& other) = default;

  void CoinChangedWin(const Payload& data);     // COIN_CHANGED_WIN: the win's coins
  void CoinChangedSpiner(const Payload& data);  // COIN_CHANGED_SPINER: boxed int, the wheel's coins

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void AddCoinEffect(Transform* begin, Transform* target, int amount);
  void ShowCoin(int value);

  bool listening = false;  // subscribed at start
};
