// Press-to-grow: the grow runs on the frame time, the release restores the rest scale at once.
#include "screens/RippleButton.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void RippleButton::Start() { baseScale = transform->LocalScale(); }

void RippleButton::OnPointerDown(UI::PointerEventData&) {
  if (!interactable) return;
  StopCoroutine(growing);
  growing = StartCoroutine(Grow());
}

void RippleButton::OnPointerUp(UI::PointerEventData&) {
  StopCoroutine(growing);
  transform->SetLocalScale(baseScale);
}

void RippleButton::OnPointerClick(UI::PointerEventData&) { Click(); }

void RippleButton::Click() {
  if (!interactable || (invokeOnce && invoked)) return;
  if (playSoundClick) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundButtonClick();
  }
  onClick.Invoke();
  invoked = true;
}

Routine RippleButton::Grow() {
  float counter = 0;
  while (counter < ZoomOutTime) {
    counter += Time::deltaTime;
    const float t = std::min(counter / ZoomOutTime, 1.0f);
    transform->SetLocalScale(baseScale + (baseScale * activeScale - baseScale) * t);
    co_yield nullptr;
  }
}
