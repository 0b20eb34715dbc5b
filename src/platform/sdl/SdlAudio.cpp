// Our mixer on SDL's audio device. A machine without sound (a server, a test run) mixes at real
// speed into nothing (the driver reads "dummy"), so the game's timing and state stay the same. The device is asked for
// 16-bit mono at 44.1 kHz, the game's clips' own format; SDL converts to whatever the hardware takes.
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define TESSERA_STREAMS_CLIPS 1
#endif

#include "core/AssetPath.h"
#include "core/Debug.h"

namespace {

constexpr int MusicVoice = 0;
constexpr int FullGain = 256;
constexpr Uint16 DeviceFrames = 1024;  // samples per callback: 23 ms
// Playing into nothing, no one hears how coarse it is: 743 ms a block wakes the mixing thread
// under one and a half times a second instead of forty-three (an idle game's largest cost
// otherwise).
constexpr int SilentFrames = 32768;

// A driver named in SDL_AUDIODRIVER other than the dummy one (the disk driver of the tests) is
// opened through SDL at the usual size; otherwise no sound means our own silent mixer.
bool DriverAsked() {
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  return asked != nullptr && *asked != '\0' && std::strcmp(asked, "dummy") != 0;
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

int Gain(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * FullGain)); }

}  // namespace

// Voices are read by the mixing thread: every change holds its lock (SDL's device lock, or the
// silent mixer's own).
class SdlAudio::DeviceLock {
 public:
  explicit DeviceLock(const SdlAudio& audio) : id(audio.device) {
    if (id) {
      SDL_LockAudioDevice(id);
    } else if (audio.silentThread.joinable()) {
      silent = std::unique_lock(audio.silentLock);
    }
  }
  ~DeviceLock() {
    if (id) SDL_UnlockAudioDevice(id);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID id;
  std::unique_lock<std::mutex> silent;
};

SdlAudio::SdlAudio(bool dummyOnly) {
  bool fellBack = false;
  const auto open = [this](Uint16 frames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = frames;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the hardware's itself.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0) {
      accumulator.resize(have.samples);
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  // Silence: our own mixer, unless a driver was named (the tests' disk driver), which SDL opens
  // in place of the dummy one it is asked for.
  const auto openSilent = [this, &open] {
    if (!DriverAsked()) return StartSilentMixer(SilentFrames);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return open(DeviceFrames);
  };
  bool opened = false;
  if (dummyOnly) {
    opened = openSilent();
  } else if (!MaySound()) {
    opened = openSilent();
    fellBack = true;
    Debug::LogWarning("No sound device; audio plays silently");
  } else {
    opened = open(DeviceFrames);
    if (!opened) {
      // No sound device: the silent mixer keeps every channel and clip working.
      const std::string reason = SDL_GetError();
      opened = openSilent();
      fellBack = true;
      Debug::LogWarning(Debug::Format("No sound device ({0}); audio plays silently", {reason}));
    }
  }
  if (!opened) {
    if (!fellBack) Debug::LogWarning(Debug::Format("Audio unavailable ({0}); playing nothing", {SDL_GetError()}));
    driver = "none";
    return;
  }
  if (silentThread.joinable()) {
    driver = "dummy";
    return;
  }
  subsystemStarted = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver = name ? name : "unknown";
  SDL_PauseAudioDevice(device, 0);
}

SdlAudio::~SdlAudio() {
  StopSilentMixer();  // both stop the mixing before the clips go
  if (device) SDL_CloseAudioDevice(device);
  if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::StartSilentMixer(int frames) {
  accumulator.resize(static_cast<size_t>(frames));
  try {
    silentThread = std::thread([this, frames] {
      std::vector<int16_t> out(static_cast<size_t>(frames));
      const auto block = std::chrono::microseconds(static_cast<int64_t>(frames) * 1'000'000 / SampleRate);
      auto next = std::chrono::steady_clock::now() + block;
      std::unique_lock lock(silentLock);
      // Deadlines advance by whole blocks, so the sound's clock keeps real time over a long run.
      while (!silentWake.wait_until(lock, next, [this] { return silentStop; })) {
        Mix(out.data(), frames);
        next += block;
      }
    });
  } catch (const std::system_error& error) {
    SDL_SetError("no thread for the silent mixer: %s", error.what());
    return false;
  }
  return true;
}

void SdlAudio::StopSilentMixer() {
  if (!silentThread.joinable()) return;
  {
    const std::lock_guard lock(silentLock);
    silentStop = true;
  }
  silentWake.notify_all();
  silentThread.join();
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

void SdlAudio::Mix(int16_t* out, int frames) {
  if (accumulator.size() < static_cast<size_t>(frames)) accumulator.resize(static_cast<size_t>(frames));
  std::fill_n(accumulator.begin(), frames, 0);
  for (int index = 0; index < Voices; ++index) {
    Voice& voice = voices[index];
    if (!voice.samples) continue;
    const int16_t* data = voice.samples->data;
    const size_t count = voice.samples->count;
    if (count == 0) {
      voice.samples.reset();
      continue;
    }
    int filled = 0;
    while (filled < frames && voice.samples) {
      const size_t n = std::min(static_cast<size_t>(frames - filled), count - voice.position);
      if (voice.gain > 0) {
        const int16_t* from = voice.samples->stream >= 0 ? ReadStream(index, voice.position, n) : data + voice.position;
        for (size_t i = 0; i < n; ++i) accumulator[filled + i] += from[i] * voice.gain;
      }
      filled += static_cast<int>(n);
      voice.position += n;
      if (voice.position >= count) {
        voice.position = 0;
        if (!voice.loop) voice.samples.reset();
      }
    }
  }
  for (int i = 0; i < frames; ++i) out[i] = static_cast<int16_t>(std::clamp(accumulator[i] / FullGain, -32768, 32767));
}

SdlAudio::Samples::~Samples() {
  SDL_free(owned);
#ifdef TESSERA_STREAMS_CLIPS
  if (stream >= 0) close(stream);
#endif
}

const int16_t* SdlAudio::ReadStream(int voice, size_t position, size_t count) {
  const Voice& playing = voices[voice];
  const Samples& clip = *playing.samples;
  ReadAhead& buffer = ahead[voice];
  if (buffer.started == playing.started && position >= buffer.from &&
      position + count <= buffer.from + buffer.samples.size())
    return buffer.samples.data() + (position - buffer.from);
  // A second from here (less at the clip's end, never less than asked): the next buffers of a
  // play are served from memory.
  const size_t want = std::max(count, std::min(ReadAheadSamples, clip.count > position ? clip.count - position : 0));
  buffer.started = playing.started;
  buffer.from = position;
  buffer.samples.resize(want);
  size_t got = 0;
#ifdef TESSERA_STREAMS_CLIPS
  const size_t bytesWanted = want * sizeof(int16_t);
  auto* bytes = reinterpret_cast<unsigned char*>(buffer.samples.data());
  while (got < bytesWanted) {
    const ssize_t n = pread(clip.stream, bytes + got, bytesWanted - got,
                            static_cast<off_t>(clip.streamOffset + position * sizeof(int16_t) + got));
    if (n <= 0) break;  // a file cut short since it was opened: the rest is silence
    got += static_cast<size_t>(n);
  }
  got /= sizeof(int16_t);
#endif
  std::fill(buffer.samples.begin() + static_cast<std::ptrdiff_t>(got), buffer.samples.end(), int16_t{0});
  return buffer.samples.data();
}

namespace {

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Where the samples of a WAV file in the mixer's own format (16-bit PCM, mono, SampleRate) lie in the
// file; false for any other file, which SDL then reads and converts. `bytes` may be only the
// file's beginning; `fileSize` is the whole file's.
// cutShort is set when the data chunk claims more bytes than the file holds: what is there plays.
bool FindPlainSamples(const unsigned char* bytes, size_t size, size_t fileSize, int rate, size_t& offset,
                      size_t& length, bool& cutShort) {
  if (std::endian::native != std::endian::little) return false;  // the samples are little-endian
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
  bool plain = false;
  bool found = false;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t chunk = Le32(bytes + at + 4);
    const size_t body = at + 8;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && chunk >= 16 && body + 16 <= size) {
      plain = Le16(bytes + body) == 1 && Le16(bytes + body + 2) == 1 &&
              Le32(bytes + body + 4) == static_cast<uint32_t>(rate) && Le16(bytes + body + 14) == 16;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      offset = body;
      cutShort = body > fileSize || chunk > fileSize - body;
      length = std::min<size_t>(chunk, body > fileSize ? 0 : fileSize - body) & ~size_t{1};
      found = true;
      break;
    }
    at = body + chunk + (chunk & 1);
  }
  return plain && found && offset % 2 == 0;
}

}  // namespace

std::shared_ptr<const SdlAudio::Samples> SdlAudio::ReadWave(const std::string& path, std::string& error,
                                                            bool& cutShort) const {
  auto samples = std::make_shared<Samples>();
  cutShort = false;
  if (std::ifstream in{path, std::ios::binary | std::ios::ate}) {
    const std::streamoff size = in.tellg();
#ifdef TESSERA_STREAMS_CLIPS
    {
      // Only the header is read now; the samples are read from the file while they play, and
      // the system is asked to have them ready by then.
      std::vector<unsigned char> head(4096);
      in.seekg(0);
      in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
      head.resize(static_cast<size_t>(in.gcount()));
      size_t offset = 0;
      size_t length = 0;
      if (FindPlainSamples(head.data(), head.size(), static_cast<size_t>(size), SampleRate, offset, length, cutShort)) {
        samples->stream = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (samples->stream >= 0) {
#ifdef POSIX_FADV_WILLNEED
          posix_fadvise(samples->stream, static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_WILLNEED);
#endif
          samples->streamOffset = offset;
          samples->count = length / sizeof(int16_t);
          return samples;
        }
      }
      in.clear();
    }
#endif
    if (size > 0) {
      samples->file.resize(static_cast<size_t>(size));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(samples->file.data()), size)) samples->file.clear();
    }
  }
  size_t offset = 0;
  size_t length = 0;
  if (FindPlainSamples(samples->file.data(), samples->file.size(), samples->file.size(), SampleRate, offset, length,
                       cutShort)) {
    samples->data = reinterpret_cast<const int16_t*>(samples->file.data() + offset);
    samples->count = length / sizeof(int16_t);
    return samples;
  }
  samples->file.clear();
  samples->file.shrink_to_fit();
  SDL_AudioSpec wave;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &wave, &buffer, &bytes)) {
    error = SDL_GetError();
    return nullptr;
  }
  samples->owned = buffer;
  // Another format (a clip not made by our tool): converted once to the mixer's.
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, 1, SampleRate) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (convert.needed) {
    convert.len = static_cast<int>(bytes);
    convert.buf =
        static_cast<Uint8*>(SDL_realloc(buffer, static_cast<size_t>(bytes) * static_cast<size_t>(convert.len_mult)));
    if (!convert.buf) {
      error = "out of memory";
      return nullptr;
    }
    samples->owned = convert.buf;
    if (SDL_ConvertAudio(&convert) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    bytes = static_cast<Uint32>(convert.len_cvt);
  }
  samples->data = reinterpret_cast<const int16_t*>(samples->owned);
  samples->count = bytes / sizeof(int16_t);
  return samples;
}

const SdlAudio::Clip* SdlAudio::Find(ClipId clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > clips.size()) return nullptr;
  return &clips[static_cast<size_t>(clip) - 1];
}

std::shared_ptr<const SdlAudio::Samples> SdlAudio::ReadClipFile(const std::string& key) {
  const bool hasExtension = key.find('.') != std::string::npos;
  const std::string path = AssetPath("sounds/" + key + (hasExtension ? "" : ".wav"));
  std::string error;
  bool cutShort = false;
  std::shared_ptr<const Samples> samples = ReadWave(path, error, cutShort);
  if (!samples) {
    Debug::LogError(Debug::Format("Sound not loaded: {0} ({1})", {path, error}));
    return nullptr;
  }
  if (cutShort) {
    Debug::LogWarning(
        Debug::Format("Sound damaged: {0} is cut short; playing the {1} s it holds",
                      {path, Debug::Str(static_cast<float>(samples->count) / static_cast<float>(SampleRate))}));
  }
  return samples;
}

ClipId SdlAudio::LoadClip(std::string_view name) {
  const std::string key(name);
  if (auto it = byName.find(key); it != byName.end()) return it->second;
  std::shared_ptr<const Samples> samples = ReadClipFile(key);
  if (!samples) {
    byName.emplace(key, 0);  // one line per name, not one per play
    return 0;
  }
  clips.push_back({key, std::move(samples)});
  const ClipId id = static_cast<ClipId>(clips.size());
  byName.emplace(key, id);
  return id;
}

ClipId SdlAudio::ReloadClip(std::string_view name) {
  const std::string key(name);
  const auto it = byName.find(key);
  const ClipId had = it != byName.end() ? it->second : 0;
  std::shared_ptr<const Samples> samples = ReadClipFile(key);
  if (!samples) {
    byName.emplace(key, 0);
    return had;
  }
  ClipId id = had;
  {
    // Voices still playing the old samples keep them (they are shared) until they end.
    const DeviceLock lock(*this);
    if (id == 0) {
      clips.push_back({key, samples});
      id = static_cast<ClipId>(clips.size());
    } else {
      clips[static_cast<size_t>(id) - 1].samples = samples;
    }
    if (id == musicClip && Opened()) voices[MusicVoice] = {samples, 0, musicLoop, MusicGain(), ++startCount};
  }
  byName[key] = id;
  return id;
}

float SdlAudio::ClipLength(ClipId clip) const {
  const Clip* found = Find(clip);
  return found ? static_cast<float>(found->samples->count) / static_cast<float>(SampleRate) : 0;
}

int SdlAudio::MusicGain() const { return music.muted ? 0 : Gain(music.volume); }

void SdlAudio::PlayMusic(ClipId clip, bool loop) {
  const Clip* found = Find(clip);
  musicClip = found ? clip : 0;
  musicLoop = loop;
  if (!Opened()) return;
  const DeviceLock lock(*this);
  voices[MusicVoice] = {};
  if (found) voices[MusicVoice] = {found->samples, 0, loop, MusicGain(), ++startCount};
}

void SdlAudio::StopMusic() {
  musicClip = 0;
  const DeviceLock lock(*this);
  voices[MusicVoice] = {};
}

bool SdlAudio::IsMusicPlaying() const {
  if (!Opened()) return musicClip != 0;
  const DeviceLock lock(*this);
  return voices[MusicVoice].samples != nullptr;
}

void SdlAudio::PlayOneShot(ClipId clip, float volume) {
  const Clip* found = Find(clip);
  // A muted channel stays silent for what is started while it is muted; unmuting affects the
  // next effect, which is all a short clip needs.
  if (!Opened() || !found || effects.muted) return;
  const DeviceLock lock(*this);
  // A free voice, or else the one started longest ago is cut.
  Voice* chosen = &voices[1];
  for (int v = 1; v < Voices; ++v) {
    if (!voices[v].samples) {
      chosen = &voices[v];
      break;
    }
    if (voices[v].started < chosen->started) chosen = &voices[v];
  }
  *chosen = {found->samples, 0, false, Gain(volume * effects.volume), ++startCount};
}

void SdlAudio::SetVolume(AudioChannel channel, float volume) {
  State(channel).volume = std::clamp(volume, 0.0f, 1.0f);
  if (channel == AudioChannel::Music) {
    const DeviceLock lock(*this);
    voices[MusicVoice].gain = MusicGain();
  }
}

float SdlAudio::Volume(AudioChannel channel) const { return State(channel).volume; }

void SdlAudio::SetMute(AudioChannel channel, bool mute) {
  State(channel).muted = mute;
  const DeviceLock lock(*this);
  if (channel == AudioChannel::Music) {
    voices[MusicVoice].gain = MusicGain();
  } else if (mute) {
    for (int v = 1; v < Voices; ++v) voices[v].gain = 0;  // silence effects still sounding
  }
}

bool SdlAudio::IsMuted(AudioChannel channel) const { return State(channel).muted; }
