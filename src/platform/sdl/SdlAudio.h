// IAudio on SDL's own audio device with a small mixer of ours: the music is one voice playing a
// whole clip, the effects a set of voices, so one-shots overlap.
#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
  ClipId ReloadClip(std::string_view name) override;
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

  static constexpr int Voices = 16;                       // voice 0 is the music, 1..15 play effects
  static constexpr int SampleRate = 44100;                // mixing rate in samples per second, that of the game's clips
  static constexpr size_t ReadAheadSamples = SampleRate;  // samples of a streamed clip read at once: a second

 private:
  // 16-bit mono samples at SampleRate. The game's own clips are read from their files as they play, a
  // device buffer at a time, so the minute of music and the effects are never in memory (nor
  // mapped: a mapped file would kill the game with a bus error should it be cut short on disk
  // while playing; a read past its new end is silence). Where files cannot be read at an offset
  // the clip's file is read whole. A clip in another format is converted once into SDL's buffer.
  struct Samples {
    const int16_t* data = nullptr;
    size_t count = 0;
    std::vector<unsigned char> file;  // the file's bytes `data` points into, if it does
    Uint8* owned = nullptr;           // SDL's buffer `data` points into, if it does
    int stream = -1;                  // the open file a long clip is read from; -1 when in memory
    size_t streamOffset = 0;          // where its samples start in that file, in bytes
    Samples() = default;
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    ~Samples();
  };
  struct Clip {
    std::string name;
    std::shared_ptr<const Samples> samples;  // shared with the voices playing it
  };
  // What the device's thread reads; changed only with the device locked.
  struct Voice {
    std::shared_ptr<const Samples> samples;  // null when the voice is free
    size_t position = 0;                     // next sample
    bool loop = false;
    int gain = 0;          // 0..256
    uint64_t started = 0;  // order of starting, to cut the oldest effect first
  };
  struct ChannelState {
    float volume = 1;
    bool muted = false;
  };
  class DeviceLock;

  static void Callback(void* self, Uint8* stream, int bytes);
  // With no sound device the voices are mixed into nothing by a thread of our own, a block at a
  // time at real speed: SDL's dummy device would do the same, but closing it waits out two of
  // its blocks (1.5 s at their size), which held every exit of a game without sound.
  bool StartSilentMixer(int frames);
  void StopSilentMixer();
  bool Opened() const { return device != 0 || silentThread.joinable(); }
  void Mix(int16_t* out, int frames);
  // `count` samples of a voice's streamed clip from `position`; silence where the file no longer
  // has them. Served from the voice's read-ahead, which is refilled a second of sound at a time.
  const int16_t* ReadStream(int voice, size_t position, size_t count);
  // The clip's samples, or none with error set; cutShort when the file holds fewer samples than
  // its header claims (those it holds are kept).
  std::shared_ptr<const Samples> ReadWave(const std::string& path, std::string& error, bool& cutShort) const;
  const Clip* Find(ClipId clip) const;
  // The clip's samples from its file, with the error and cut-short lines logged; null when unread.
  std::shared_ptr<const Samples> ReadClipFile(const std::string& key);
  int MusicGain() const;
  ChannelState& State(AudioChannel channel) { return channel == AudioChannel::Music ? music : effects; }
  const ChannelState& State(AudioChannel channel) const { return channel == AudioChannel::Music ? music : effects; }

  SDL_AudioDeviceID device = 0;   // 0 when nothing opened, or when the silent mixer plays
  std::thread silentThread;       // the silent mixer; not joinable when SDL's device plays
  mutable std::mutex silentLock;  // the silent mixer's stand-in for SDL's device lock
  std::condition_variable silentWake;
  bool silentStop = false;  // set under silentLock to end the silent mixer
  std::string driver;       // SDL audio driver name, "none" when nothing opened
  bool subsystemStarted = false;
  std::vector<Clip> clips;  // ClipId - 1 indexes this
  std::unordered_map<std::string, ClipId> byName;
  Voice voices[Voices];
  std::vector<int32_t> accumulator;  // the device thread's mixing buffer
  // A streamed voice's samples read ahead of where it plays (the device thread's): one read per
  // second of music rather than one per device buffer. `started` names the play it belongs to.
  struct ReadAhead {
    uint64_t started = 0;
    size_t from = 0;  // the clip's sample the buffer starts at
    std::vector<int16_t> samples;
  };
  ReadAhead ahead[Voices];
  uint64_t startCount = 0;
  ChannelState music;
  ChannelState effects;
  ClipId musicClip = 0;
  bool musicLoop = false;  // how the music channel was last asked to play musicClip
};
