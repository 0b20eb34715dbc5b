// PrivacyStatement: the stored answer and the notice panel.
#include "screens/PrivacyStatement.h"

#include "persistence/IPlayerPrefs.h"
#include "platform/engine/Application.h"

bool PrivacyStatement::Accepted() { return IPlayerPrefs::GetInt(Key, 0) == 1; }

void PrivacyStatement::SetAccepted(bool value) { IPlayerPrefs::SetInt(Key, value ? 1 : 0); }

bool PrivacyStatement::Showing() {
  const GameObject* panel = shown.Get();
  return panel != nullptr && panel->activeInHierarchy();
}

void PrivacyStatement::Start() {
  if (Accepted()) return;
  if (UI::Text* text = contentUI.Get()) text->SetText(content);
  if (GameObject* panel = popup.Get()) {
    panel->SetActive(true);
    shown = panel;
  }
}

void PrivacyStatement::Accept() {
  SetAccepted(true);
  StartCoroutine(HideLater());
}

Routine PrivacyStatement::HideLater() {
  co_await WaitForSeconds{HideDelay};
  if (GameObject* panel = popup.Get()) panel->SetActive(false);
}

void PrivacyStatement::OpenLink() { Application::OpenURL(link); }
