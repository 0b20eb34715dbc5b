// The star effect beside a tile view.
#include "screens/StarBonusEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "screens/PlayLink.h"

void StarBonusEffect::OnEnable() {
  EventDispatcher::Instance().AddListener(EventKey::STAR_BONUS, EventCallback::Of<&StarBonusEffect::OnStarBonus>(this));
}

void StarBonusEffect::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::STAR_BONUS,
                                             EventCallback::Of<&StarBonusEffect::OnStarBonus>(this));
}

void StarBonusEffect::OnStarBonus(const Payload& data) {
  SquareView* const* view = std::any_cast<SquareView*>(&data);
  const GameObject* original = effect.Get();
  if (view == nullptr || original == nullptr) return;
  const std::optional<Vector3> tile = PlayLink::Current().PositionOf(*view);
  if (!tile) return;
  const Vector3 at = *tile + Vector3{OffsetX, 0, 0};
  Object::Instantiate(original, at, {0, 0, 0}, nullptr)->SetActive(true);
}
