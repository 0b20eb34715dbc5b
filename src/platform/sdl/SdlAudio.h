// IAudio on SDL_mixer: the music channel is one reserved mixer channel playing a whole clip,
// the effects channel a group of the others, so one-shots overlap.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Audio.h"

class SdlAudio final : public IAudio {
 public:
  // Opens the sound device; without one (or with `dummyOnly`) SDL's dummy driver is used, and
  // if even that fails the channels keep their state but play nothing. Never throws or fails.
  explicit SdlAudio(bool dummyOnly);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  ClipId LoadClip(std::string_view name) override;
  float ClipLength(ClipId clip) const override;

  void PlayMusic(ClipId clip, bool loop) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  ClipId MusicClip() const override { return musicClip; }

  void PlayOneShot(ClipId clip, float volume = 1) override;

  void SetVolume(AudioChannel channel, float volume) override;
  float Volume(AudioChannel channel) const override;
  void SetMute(AudioChannel channel, bool mute) override;
  bool IsMuted(AudioChannel channel) const override;

  std::string DriverName() const override { return driver; }

  static constexpr int kMixChannels = 16;  // channel 0 is music, 1..15 play effects

 private:
  struct Clip {
    std::string name;
    Mix_Chunk* chunk = nullptr;
    float seconds = 0;
  };
  struct ChannelState {
    float volume = 1;
    bool muted = false;
  };
  const Clip* Find(ClipId clip) const;
  void ApplyMusicVolume();
  ChannelState& State(AudioChannel channel) { return channel == AudioChannel::Music ? music : effects; }
  const ChannelState& State(AudioChannel channel) const {
    return channel == AudioChannel::Music ? music : effects;
  }

  bool open = false;    // the mixer runs (on a real or the dummy device)
  std::string driver;   // SDL audio driver name, "none" when nothing opened
  int frequency = 44100;
  int channels = 1;
  Uint16 format = AUDIO_S16SYS;
  std::vector<Clip> clips;                        // ClipId - 1 indexes this
  std::unordered_map<std::string, ClipId> byName;
  ChannelState music;
  ChannelState effects;
  ClipId musicClip = 0;
};
