// SDL_mixer audio. A machine without sound (a server, a test run) gets SDL's dummy driver,
// which mixes at real speed into nothing, so the game's timing and state stay the same.
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/AssetPath.h"
#include "platform/Debug.h"

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;

// The game's clips are 16-bit mono at 44.1 kHz, and nothing is panned: a mixer in that same
// format keeps each clip as it is in its file. A stereo mixer would hold every clip converted,
// four times its size while converting (11 MB instead of 2.8 MB for the game's sounds).
bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Whether this machine can have a sound output at all. Probing ALSA and PulseAudio on a machine
// with neither takes a tenth of a second (PulseAudio even tries to start its server), so a
// machine with no sound device node and no sound server goes straight to the dummy driver.
bool MaySound() {
#if defined(__linux__) && !defined(__ANDROID__)
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists("/dev/snd", error) || std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const fs::path dir(runtime);
    if (fs::exists(dir / "pulse" / "native", error) || fs::exists(dir / "pipewire-0", error)) return true;
  }
  return false;
#else
  return true;
#endif
}

int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::SdlAudio(bool dummyOnly) {
  bool fellBack = false;
  if (dummyOnly) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    open = OpenMixer();
  } else if (!MaySound()) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    open = OpenMixer();
    fellBack = true;
    Debug::LogWarning("No sound device; audio plays silently");
  } else {
    open = OpenMixer();
    if (!open) {
      // No sound device: the dummy driver keeps every channel and clip working, silently.
      const std::string reason = Mix_GetError();
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      open = OpenMixer();
      fellBack = true;
      Debug::LogWarning(Debug::Format("No sound device ({0}); audio plays silently", {reason}));
    }
  }
  if (!open) {
    if (!fellBack) Debug::LogWarning(Debug::Format("Audio unavailable ({0}); playing nothing", {Mix_GetError()}));
    driver = "none";
    return;
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver = name ? name : "unknown";
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kMixChannels);
  Mix_ReserveChannels(1);  // one-shots never take the music's channel
  Mix_GroupChannels(1, kMixChannels - 1, kEffectsGroup);
}

SdlAudio::~SdlAudio() {
  if (!open) return;
  Mix_HaltChannel(-1);
  for (Clip& clip : clips) Mix_FreeChunk(clip.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlAudio::Clip* SdlAudio::Find(ClipId clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > clips.size()) return nullptr;
  return &clips[static_cast<size_t>(clip) - 1];
}

ClipId SdlAudio::LoadClip(std::string_view name) {
  const std::string key(name);
  if (auto it = byName.find(key); it != byName.end()) return it->second;
  const bool hasExtension = key.find('.') != std::string::npos;
  const std::string path = AssetPath("sounds/" + key + (hasExtension ? "" : ".wav"));
  Clip clip;
  clip.name = key;
  if (open) {
    clip.chunk = Mix_LoadWAV(path.c_str());
    if (!clip.chunk) {
      Debug::LogError(Debug::Format("Sound not loaded: {0} ({1})", {path, Mix_GetError()}));
      byName.emplace(key, 0);  // one line per name, not one per play
      return 0;
    }
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    clip.seconds = static_cast<float>(clip.chunk->alen) / static_cast<float>(bytesPerFrame * frequency);
  } else {
    // Without a mixer the clip still gets an id, so the game's sound code runs unchanged.
    SDL_AudioSpec wave;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wave, &buffer, &length)) {
      Debug::LogError(Debug::Format("Sound not loaded: {0} ({1})", {path, SDL_GetError()}));
      byName.emplace(key, 0);
      return 0;
    }
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(wave.format) / 8) * wave.channels;
    clip.seconds = static_cast<float>(length) / static_cast<float>(bytesPerFrame * wave.freq);
    SDL_FreeWAV(buffer);
  }
  clips.push_back(std::move(clip));
  const ClipId id = static_cast<ClipId>(clips.size());
  byName.emplace(key, id);
  return id;
}

float SdlAudio::ClipLength(ClipId clip) const {
  const Clip* found = Find(clip);
  return found ? found->seconds : 0;
}

void SdlAudio::ApplyMusicVolume() {
  if (open) Mix_Volume(kMusicChannel, music.muted ? 0 : ToMixVolume(music.volume));
}

void SdlAudio::PlayMusic(ClipId clip, bool loop) {
  const Clip* found = Find(clip);
  musicClip = found ? clip : 0;
  if (!open) return;
  Mix_HaltChannel(kMusicChannel);
  if (!found || !found->chunk) return;
  ApplyMusicVolume();
  Mix_PlayChannel(kMusicChannel, found->chunk, loop ? -1 : 0);
}

void SdlAudio::StopMusic() {
  musicClip = 0;
  if (open) Mix_HaltChannel(kMusicChannel);
}

bool SdlAudio::IsMusicPlaying() const {
  if (!open) return musicClip != 0;
  return Mix_Playing(kMusicChannel) != 0;
}

void SdlAudio::PlayOneShot(ClipId clip, float volume) {
  const Clip* found = Find(clip);
  if (!open || !found || !found->chunk) return;
  // A muted channel stays silent for what is started while it is muted; unmuting affects the
  // next effect, which is all a short clip needs.
  if (effects.muted) return;
  int channel = Mix_GroupAvailable(kEffectsGroup);
  if (channel < 0) channel = Mix_GroupOldest(kEffectsGroup);  // all busy: cut the oldest
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  Mix_Volume(channel, ToMixVolume(volume * effects.volume));
  Mix_PlayChannel(channel, found->chunk, 0);
}

void SdlAudio::SetVolume(AudioChannel channel, float volume) {
  State(channel).volume = std::clamp(volume, 0.0f, 1.0f);
  if (channel == AudioChannel::Music) ApplyMusicVolume();
}

float SdlAudio::Volume(AudioChannel channel) const { return State(channel).volume; }

void SdlAudio::SetMute(AudioChannel channel, bool mute) {
  State(channel).muted = mute;
  if (channel == AudioChannel::Music) {
    ApplyMusicVolume();
  } else if (mute && open) {
    for (int c = 1; c < kMixChannels; ++c) Mix_Volume(c, 0);  // silence effects still sounding
  }
}

bool SdlAudio::IsMuted(AudioChannel channel) const { return State(channel).muted; }
