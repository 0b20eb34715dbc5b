// Each toggle reads its switch from the store when it shows, so two toggles of one switch agree.
#include "audio/Toggle.h"

#include "audio/SoundController.h"
#include "platform/ui/Image.h"

void Toggle::OnClick() {
  SetIsOn(!IsOn());
  Show();
}

void Toggle::Show() {
  if (UI::Image* picture = image.Get()) picture->SetSprite(IsOn() ? on : off);
}

bool MusicButton::IsOn() const { return SoundController::SfxEnable(); }
void MusicButton::SetIsOn(bool value) { SoundController::SetSfxEnable(value); }

bool SoundButton::IsOn() const { return SoundController::SoundEnable(); }
void SoundButton::SetIsOn(bool value) { SoundController::SetSoundEnable(value); }

bool VibrateButton::IsOn() const { return SoundController::VibrateEnable(); }
void VibrateButton::SetIsOn(bool value) { SoundController::SetVibrateEnable(value); }
