// A playback channel on a scene object: the music or the effects channel of the back-end's
// audio, with its clip, volume and mute. Without a back-end (tests) it keeps its state and
// plays nothing.
#pragma once

#include "platform/engine/Component.h"
#include "platform/gfx/Audio.h"

class AudioSource final : public Component {
 public:
  AudioChannel channel = AudioChannel::Effects;  // which channel of the device this source drives
  ClipId clip = 0;                               // the music clip (music channel); 0 for none
  bool loop = true;                              // the music repeats

  AudioSource() { wantsFrameCalls = false; }

  float volume() const { return volumeValue; }
  void SetVolume(float value);
  bool mute() const { return muted; }
  void SetMute(bool value);

  void Play();                                 // starts clip on the music channel
  void PlayOneShot(ClipId shot, float scale);  // one play on the effects channel, overlapping

  // The back-end's audio, or null when the engine runs without one.
  static IAudio* Device();

 protected:
  void OnEnable() override;  // applies volume and mute to the device

 private:
  float volumeValue = 1.0f;  // 0 .. 1
  bool muted = false;
};
