// PrivacyStatement: the stored answer and the notice panel.
#include "screens/PrivacyStatement.h"

#include "persistence/IPlayerPrefs.h"
#include "platform/engine/Application.h"
#include "screen_stack/StackUI.h"

bool PrivacyStatement::Accepted() { return IPlayerPrefs::GetInt(Key, 0) == 1; }

void PrivacyStatement::SetAccepted(bool value) { IPlayerPrefs::SetInt(Key, value ? 1 : 0); }

bool PrivacyStatement::Showing() {
  const GameObject* panel = shown.Get();
  return panel != nullptr && panel->activeInHierarchy();
}

void PrivacyStatement::Start() {
  if (Accepted()) return;
  if (UI::Text* text = contentUI.Get()) {
    if (content.empty()) {
      Texts::Set(text, DefaultContent);
    } else {
      text->SetText(content);
    }
  }
  waiting = true;
  LateUpdate();
}

void PrivacyStatement::LateUpdate() {
  if (!waiting) return;
  GameObject* panel = popup.Get();
  if (panel == nullptr) return;
  // One popup at a time: a stacked screen (how to play on the first level) keeps the notice back.
  StackUI* stack = StackUI::TryInstance();
  const bool show = stack == nullptr || stack->FrameCount() == 0;
  if (panel->activeSelf() != show) panel->SetActive(show);
  shown = panel;
}

void PrivacyStatement::Accept() {
  SetAccepted(true);
  waiting = false;
  StartCoroutine(HideLater());
}

void PrivacyStatement::Postpone() {
  waiting = false;
  if (GameObject* panel = popup.Get()) panel->SetActive(false);
}

Routine PrivacyStatement::HideLater() {
  co_await WaitForSeconds{HideDelay};
  if (GameObject* panel = popup.Get()) panel->SetActive(false);
}

void PrivacyStatement::OpenLink() { Application::OpenURL(link); }
