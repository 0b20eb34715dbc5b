// The store's trouble reaches the player through a listener installed here, above the store.
#include "screens/StoreNotice.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screen_stack/StackUI.h"
#include "screens/NotificationPopup.h"

void StoreNotice::OnEnable() {
  listening = Handle<StoreNotice>(this);
  PlayerPrefs::SetTroubleListener([this] {
    pending = true;
    // Told in a frame after this one's Update may have run: the loop must not sleep before it.
    if (Engine* engine = Engine::CurrentOrNull()) engine->RequestFrame();
  });
}

void StoreNotice::OnDisable() {
  // A scene built again may enable its notice before the old one goes: only the one listening stops.
  if (listening.Get() != this) return;
  listening = {};
  PlayerPrefs::SetTroubleListener({});
}

void StoreNotice::Update() {
  if (!pending) return;
  StackUI* stack = StackUI::TryInstance();
  if (stack == nullptr) return;  // the stack is not built yet: next frame
  pending = false;
  if (NotificationPopup* popup = stack->Show<NotificationPopup>({}, false, true))
    popup->UpdateUI(Texts::Get(Title), Texts::Get(Text));
}
