// The coin counter of the win screen: it shows the stored balance, and coins the game has just
// credited (a prize of the wheel) burst out and fly to it, the counter climbing by its share on
// every arrival from the balance before the credit to the balance.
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
  static constexpr int CoinsPerItem = 10;   // coins one flying item stands for (below ten, one item a coin)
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

  void CoinChangedWin(const Payload& data);     // COIN_CHANGED_WIN: a win credits no coins; the balance
  void CoinChangedSpiner(const Payload& data);  // COIN_CHANGED_SPINER: boxed int, coins the wheel credited

  // Flying items for a credit of amount coins: one a coin below ten, else one per ten, at most
  // MaxItems; none for nothing.
  static int ItemCount(int amount);

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Flies amount coins in from begin, counting up from the balance less amount.
  void AddCoinEffect(Transform* begin, Transform* target, int amount);
  void ShowCoin(int value);

  bool listening = false;  // subscribed at start
};
