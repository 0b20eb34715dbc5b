// The component's switch, its rectangle-transform shortcut and the routine calls, which all
// forward to the engine so the bookkeeping lives in one place.
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

void Component::SetEnabled(bool value) {
  if (enabledSelf == value || IsDestroyed()) return;
  enabledSelf = value;
  Engine::Current().Graph().OnEnabledChanged(this);
}

RectTransform* Component::rectTransform() const { return transform != nullptr ? transform->AsRect() : nullptr; }

Coroutine Component::StartCoroutine(Routine routine) {
  return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine& coroutine) {
  if (coroutine.id == 0) return;
  Engine::Current().Routines().Stop(coroutine.id);
  coroutine.id = 0;
}

void Component::StopAllCoroutines() {
  if (routineCount > 0) Engine::Current().Routines().StopAll(this);
}
