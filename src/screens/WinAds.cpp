// One draw per win screen decides which panel it offers.
#include "screens/WinAds.h"

#include "core/Random.h"
#include "platform/engine/GameObject.h"

void WinAds::Start() { Choose(Random::Range(0, 100)); }

void WinAds::Choose(int draw) {
  const bool advert = draw <= NativeDrawMax;
  if (GameObject* wheel = spiner.Get()) wheel->SetActive(!advert);
  if (GameObject* panel = nativeAds.Get()) panel->SetActive(advert);
}
