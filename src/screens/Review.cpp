// The star row: the stored stars light up at delay intervals; the new ones fly, the last lit
// star first, and each arrival bumps the chest.
#include "screens/Review.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/EventDispatcher.h"
#include "persistence/Settings.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Image.h"
#include "screens/Collector.h"
#include "screens/PlayLink.h"

using Zelto::Settings;

int Review::StoredStars() {
  const std::optional<ReviewData> reviews = Settings::Review();
  const int level = Settings::CurrentLevel() - 1;
  if (!reviews || !reviews->ContainsKey(level)) return 0;
  return reviews->Item(level);
}

void Review::Start() { StartCoroutine(Lighting()); }

Routine Review::Lighting() {
  const std::optional<ReviewData> reviews = Settings::Review();
  if (!reviews || !reviews->ContainsKey(Settings::CurrentLevel() - 1)) co_return;
  const int lit = StoredStars();
  for (int i = 0; i < lit && i < static_cast<int>(stars.size()); ++i) {
    co_await WaitForSeconds{delay};
    if (UI::Image* star = stars[static_cast<size_t>(i)].Get()) DOFade(star, 1, FadeTime);
  }
  if (lit == 3) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayWin();
  }
  EventDispatcher::Instance().Dispatch(EventKey::COIN_CHANGED_WIN);
}

void Review::StartBonus(Transform* target, std::function<void()> step) {
  StartCoroutine(RunBonus(Handle<Transform>(target), std::move(step)));
}

Routine Review::RunBonus(Handle<Transform> target, std::function<void()> step) {
  const int newStars = PlayLink::Current().StarOffset();
  const int lit = std::min(StoredStars(), static_cast<int>(stars.size()));
  Collector* found = Collector::Instance();
  if (found == nullptr) co_return;
  const Handle<Collector> collector(found);

  // Owned by the star row: once the win screen is gone, later arrivals (the next level's stars,
  // the wheel's coins) no longer reach its chest.
  found->AddStep(
      [target, step] {
        Transform* chest = target.Get();
        if (chest == nullptr) return;
        chest->DOShakeScale(0.2f, 0.1f, 3, 90, true).OnComplete([target] {
          if (Transform* rest = target.Get()) rest->SetLocalScale({RestScale, RestScale, RestScale});
        });
        if (step) step();
      },
      this, FlightOrder);

  for (int k = 0; k < newStars; ++k) {
    co_await WaitForSeconds{FlightInterval};
    const int slot = lit - 1 - k;
    if (slot < 0) break;  // never more flights than lit stars
    const UI::Image* star = stars[static_cast<size_t>(slot)].Get();
    Transform* chest = target.Get();
    Collector* flights = collector.Get();
    if (star == nullptr || chest == nullptr || flights == nullptr) break;
    flights->Create(flights->WorldPoint(star->transform), flights->WorldPoint(chest), nullptr, FlightOrder);
  }
}
