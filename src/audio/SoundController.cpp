// The switches are never cached: every read goes to the store, so a change made anywhere (the
// settings screen, a test) is what the next mute decision sees.
#include "audio/SoundController.h"

#include "audio/AudioSource.h"
#include "core/Debug.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/engine/Engine.h"

bool SoundController::SoundEnable() { return IPlayerPrefs::GetBool(SOUND_KEY, true); }

void SoundController::SetSoundEnable(bool value) {
  IPlayerPrefs::SetBool(SOUND_KEY, value);
  EventDispatcher::Instance().Dispatch(EventKey::SOUND_CHANGE, value);
}

bool SoundController::SfxEnable() { return IPlayerPrefs::GetBool(SFX_KEY, true); }

void SoundController::SetSfxEnable(bool value) {
  IPlayerPrefs::SetBool(SFX_KEY, value);
  EventDispatcher::Instance().Dispatch(EventKey::SFX_CHANGE, value);
}

bool SoundController::VibrateEnable() { return IPlayerPrefs::GetBool(VIBRATE_KEY, true); }

void SoundController::SetVibrateEnable(bool value) { IPlayerPrefs::SetBool(VIBRATE_KEY, value); }

namespace {
std::function<void(int)>& Vibrator() {
  static std::function<void(int)> vibrator;
  return vibrator;
}
}  // namespace

void SoundController::SetVibrator(std::function<void(int)> vibrator) { Vibrator() = std::move(vibrator); }

void SoundController::Vibrate(int milliseconds) {
  if (Vibrator() && milliseconds > 0 && VibrateEnable()) Vibrator()(milliseconds);
}

void SoundController::OnAwake() { ApplySwitches(); }

void SoundController::OnEnable() {
  EventDispatcher::Instance().AddListener(EventKey::SFX_CHANGE, EventCallback::Of<&SoundController::OnChange>(this));
  EventDispatcher::Instance().AddListener(EventKey::SOUND_CHANGE, EventCallback::Of<&SoundController::OnChange>(this));
}

void SoundController::OnDisable() {
  EventDispatcher::Instance().RemoveListener(EventKey::SFX_CHANGE, EventCallback::Of<&SoundController::OnChange>(this));
  EventDispatcher::Instance().RemoveListener(EventKey::SOUND_CHANGE,
                                             EventCallback::Of<&SoundController::OnChange>(this));
}

void SoundController::OnChange(const Payload&) { ApplySwitches(); }

void SoundController::ApplySwitches() {
  if (AudioSource* m = music.Get()) m->SetMute(!SoundEnable());
  if (AudioSource* s = sfx.Get()) s->SetMute(!SfxEnable());
}

void SoundController::PlayMusicClip(ClipId audio, float vol) {
  AudioSource* m = music.Get();
  if (m == nullptr) return;
  m->clip = audio;
  m->SetVolume(vol);
  m->Play();
}

void SoundController::PlaySFXClip(ClipId audio, float vol) {
  if (AudioSource* s = sfx.Get()) s->PlayOneShot(audio, vol);
}

void SoundController::SetMusicVolume(float volume) {
  if (AudioSource* m = music.Get()) m->SetVolume(volume);
}

void SoundController::SetSfxVolume(float volume) {
  if (AudioSource* s = sfx.Get()) s->SetVolume(volume);
}
