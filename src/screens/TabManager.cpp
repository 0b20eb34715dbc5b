// Set-up on enable (every tab hidden, then the remembered or the first tab opened), and opening.
#include "screens/TabManager.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void Tab::OnClick() {
  if (TabManager* owner = tabManager.Get()) owner->OpenTab(id);
}

void Tab::Show() {
  if (TabMonoView* view = tabView.Get()) {
    view->gameObject->SetActive(true);
    view->Show();
  }
}

void Tab::Dismiss() {
  if (TabMonoView* view = tabView.Get()) {
    view->Dismiss();
    view->gameObject->SetActive(false);
  }
}

void Tab::OnHide() {
  if (TabMonoView* view = tabView.Get()) view->gameObject->SetActive(false);
}

void ShopTab::Show() {
  Tab::Show();
  if (UI::Image* button = tabButton.Get()) button->SetColor(activeColor);
}

void ShopTab::Dismiss() {
  Tab::Dismiss();
  if (UI::Image* button = tabButton.Get()) button->SetColor(disableColor);
}

void TabManager::OnEnable() {
  if (tabs.empty()) return;
  for (const Handle<Tab>& tab : tabs)
    if (Tab* t = tab.Get()) t->SetUp(this);
  for (const Handle<Tab>& tab : tabs)
    if (Tab* t = tab.Get()) t->OnHide();
  Tab* open = currentTab.Get() != nullptr ? currentTab.Get() : tabs.front().Get();
  if (open != nullptr) OpenTab(open->id);
}

void TabManager::OpenTab(const std::string& id) {
  if (Tab* open = currentTab.Get()) open->Dismiss();
  currentTab = nullptr;
  for (const Handle<Tab>& tab : tabs) {
    if (Tab* t = tab.Get(); t != nullptr && t->id == id) {
      currentTab = t;
      break;
    }
  }
  if (Tab* open = currentTab.Get()) open->Show();
}
