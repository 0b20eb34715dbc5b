// The cover listens while it is enabled; its own object stays active so it hears the events.
#include "screens/WaitUI.h"

void WaitUI::OnEnable() {
  EventDispatcher::Instance().AddListener(EventKey::LEVEL_LOADING, EventCallback::Of<&WaitUI::ShowCover>(this));
  EventDispatcher::Instance().AddListener(EventKey::LOAD_LEVEL, EventCallback::Of<&WaitUI::HideCover>(this));
}

void WaitUI::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::LEVEL_LOADING, EventCallback::Of<&WaitUI::ShowCover>(this));
  EventDispatcher::Instance().RemoveListener(EventKey::LOAD_LEVEL, EventCallback::Of<&WaitUI::HideCover>(this));
}

void WaitUI::ShowCover() {
  if (GameObject* cover = main.Get()) cover->SetActive(true);
}

void WaitUI::HideCover() {
  if (GameObject* cover = main.Get()) cover->SetActive(false);
}
