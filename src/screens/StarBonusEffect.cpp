// The star effect beside a tile view.
#include "screens/StarBonusEffect.h"

#include "board_view/SquareView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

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
  if (view == nullptr || *view == nullptr || original == nullptr) return;
  const Vector3 at = (*view)->transform->Position() + Vector3{OffsetX, 0, 0};
  Object::Instantiate(original, at, {0, 0, 0}, nullptr)->SetActive(true);
}
