// GDPRPopup: the consent flag and the slide-out close.
#include "screens/GDPRPopup.h"

#include "persistence/Settings.h"
#include "platform/engine/Application.h"

void GDPRPopup::OnCloseButtonClicked() {
  Zelto::Settings::SetGdpr(true);
  SlideOut();
}

void GDPRPopup::OpenLink() { Application::OpenURL(link); }
