// The store's trouble reaches the player through a listener installed here, above the store.
#include "screens/StoreNotice.h"

#include "platform/prefs/PlayerPrefs.h"
#include "screen_stack/StackUI.h"
#include "screens/NotificationPopup.h"

void StoreNotice::OnEnable() {
  PlayerPrefs::SetTroubleListener([this] { pending = true; });
}

void StoreNotice::OnDisable() { PlayerPrefs::SetTroubleListener({}); }

void StoreNotice::Update() {
  if (!pending) return;
  StackUI* stack = StackUI::Instance();
  if (stack == nullptr) return;  // the stack is not built yet: next frame
  pending = false;
  if (NotificationPopup* popup = stack->Show<NotificationPopup>({}, false, true)) popup->UpdateUI(Title, Text);
}
