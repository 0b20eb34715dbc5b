// The calendar's close after a claim: a beat for the tick to be seen, then the prize in flight
// and the screen gone, so the player is back on the board with the stock already counted.
#include "screens/DailyRewardUI.h"

#include <algorithm>

#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "screens/Collector.h"

void DailyRewardUI::Collected(const Transform* from, const Transform* keeper, const Sprite* icon, int count) {
  if (closing) return;
  closing = true;
  Collector* collector = keeper != nullptr && from != nullptr ? Collector::Instance() : nullptr;
  // The two ends are read now: the rows go with the screen, and a flight that started from a
  // destroyed row would start nowhere.
  const Vector3 begin = collector != nullptr ? collector->WorldPoint(from) : Vector3{};
  const Vector3 end = collector != nullptr ? collector->WorldPoint(keeper) : Vector3{};
  StartCoroutine(CloseAfterClaim(begin, end, collector != nullptr, icon, count));
}

Routine DailyRewardUI::CloseAfterClaim(Vector3 from, Vector3 keeper, bool fly, const Sprite* icon, int count) {
  co_await WaitForSecondsRealtime{CloseDelay};
  if (Collector* collector = fly ? Collector::Instance() : nullptr)
    collector->EffectCreate(from, keeper, icon, std::clamp(count, 1, MaxFlying), FlightOrder);
  OnCloseButtonClicked();
}
