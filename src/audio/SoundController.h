// The component that owns the two playback channels and applies the two persisted switches
// (music and effects) to them; the switches are read from the store on every access.
#pragma once

#include <functional>

#include "core/EventDispatcher.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SingletonMono.h"
#include "platform/gfx/Audio.h"

class AudioSource;

// The scene-bound singleton: placed in the scene, found by Instance (a scene without one logs the
// bound singleton's error), and a second one destroys itself as it wakes.
class SoundController final : public SingletonBind<SoundController> {
 public:
  static constexpr const char* SFX_KEY = "sfxmode";
  static constexpr const char* SOUND_KEY = "soundmode";
  static constexpr const char* VIBRATE_KEY = "vibratemode";
  static constexpr int SetVibrateMs = 30;    // the buzz of a set leaving the tray
  static constexpr int LoseVibrateMs = 180;  // the longer one of a lost level

  Handle<AudioSource> music;  // the music channel, set by the scene
  Handle<AudioSource> sfx;    // the effects channel, set by the scene

  // The music switch ("soundmode", true when absent); a write publishes SOUND_CHANGE.
  static bool SoundEnable();
  static void SetSoundEnable(bool value);
  // The effects switch ("sfxmode", true when absent); a write publishes SFX_CHANGE.
  static bool SfxEnable();
  static void SetSfxEnable(bool value);
  // The vibration switch ("vibratemode", true when absent), kept beside the sound ones; a
  // device without a vibrator stores it all the same.
  static bool VibrateEnable();
  static void SetVibrateEnable(bool value);
  // A short vibration of `milliseconds`, when the switch is on and the platform installed a
  // vibrator (the page does, where the browser has one; the native build has none).
  static void Vibrate(int milliseconds);
  static void SetVibrator(std::function<void(int)> vibrator);

  void PlayMusicClip(ClipId audio, float vol);
  void PlaySFXClip(ClipId audio, float vol);
  void SetMusicVolume(float volume);
  void SetSfxVolume(float volume);
  void OnChange(const Payload& data);

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplySwitches();
};
