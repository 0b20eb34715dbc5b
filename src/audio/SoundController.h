// The component that owns the two playback channels and applies the two persisted switches
// (music and effects) to them; the switches are read from the store on every access.
#pragma once

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Audio.h"

class AudioSource;

class SoundController final : public Component {
 public:
  static constexpr const char* SFX_KEY = "sfxmode";
  static constexpr const char* SOUND_KEY = "soundmode";

  Handle<AudioSource> music;  // the music channel, set by the scene
  Handle<AudioSource> sfx;    // the effects channel, set by the scene

  // The scene's controller; a scene without one logs the scene-bound singleton's error.
  static SoundController* Instance();

  // The music switch ("soundmode", true when absent); a write publishes SOUND_CHANGE.
  static bool SoundEnable();
  static void SetSoundEnable(bool value);
  // The effects switch ("sfxmode", true when absent); a write publishes SFX_CHANGE.
  static bool SfxEnable();
  static void SetSfxEnable(bool value);

  void PlayMusicClip(ClipId audio, float vol);
  void PlaySFXClip(ClipId audio, float vol);
  void SetMusicVolume(float volume);
  void SetSfxVolume(float volume);
  void OnChange(const Payload& data);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplySwitches();
  static inline Handle<SoundController> instance;
};
