// BackKey: the top screen closes through its own close action (a slide, a reward handed over),
// never by a bare dismissal.
#include "screens/BackKey.h"

#include "platform/engine/Input.h"
#include "platform/gfx/Backend.h"
#include "screen_stack/StackUI.h"
#include "screens/LoseUI.h"
#include "screens/PlayLink.h"
#include "screens/PrivacyStatement.h"
#include "screens/WinUI.h"

void BackKey::Update() {
  if (Input::GetFunctionKeyDown(BackendCallbacks::BackKey)) Press();
}

void BackKey::Press() {
  if (PrivacyStatement::Showing()) return;
  StackUI* stack = StackUI::TryInstance();
  if (stack == nullptr) return;
  if (MonoFrame* top = stack->Current()) {
    // A decided level's screen has no bare close: Back goes on, as its main button does.
    if (auto* win = dynamic_cast<WinUI*>(top)) {
      win->Next();
    } else if (auto* lose = dynamic_cast<LoseUI*>(top)) {
      lose->RePlay();
    } else {
      top->OnCloseButtonClicked();
    }
    return;
  }
  if (PlayLink::Current().InPlay()) stack->Show("PauseUI", {}, false, true);
}
