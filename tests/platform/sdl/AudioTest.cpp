// Audio on SDL's dummy driver: clips load by name from the asset folder, a missing one logs
// once and answers no clip, and the two channels keep volume and mute apart. The mixer's output
// is read back from SDL's disk driver, which writes what it is given to a file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "platform/sdl/SdlAudio.h"
#include "support/DiskAudio.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The 16-bit samples of a WAV file of the build's sounds.
std::vector<int16_t> WaveSamples(const std::string& name) {
  SDL_AudioSpec wave;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(AssetPath("sounds/" + name + ".wav").c_str(), &wave, &buffer, &length)) return {};
  std::vector<int16_t> samples(reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer + length));
  SDL_FreeWAV(buffer);
  return samples;
}

// Where `part` first appears in `whole`, or -1.
long Find(const std::vector<int16_t>& whole, const std::vector<int16_t>& part) {
  if (part.empty() || whole.size() < part.size()) return -1;
  const auto at = std::search(whole.begin(), whole.end(), part.begin(), part.end());
  return at == whole.end() ? -1 : static_cast<long>(at - whole.begin());
}

TEST(Audio, MissingClipLogsOnceAndPlaysNothing) {
  SdlAudio audio(true);
  ScopedLogCapture log;
  EXPECT_EQ(audio.LoadClip("no_such_clip"), 0);
  EXPECT_EQ(audio.LoadClip("no_such_clip"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  audio.PlayOneShot(0);
  audio.PlayMusic(0, true);
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.ClipLength(0), 0.0f);
}

TEST(Audio, ChannelsKeepVolumeAndMuteApart) {
  SdlAudio audio(true);
  audio.SetVolume(AudioChannel::Music, 0.5f);
  audio.SetVolume(AudioChannel::Effects, 2.0f);  // clamped
  audio.SetMute(AudioChannel::Effects, true);
  EXPECT_EQ(audio.Volume(AudioChannel::Music), 0.5f);
  EXPECT_EQ(audio.Volume(AudioChannel::Effects), 1.0f);
  EXPECT_TRUE(audio.IsMuted(AudioChannel::Effects));
  EXPECT_FALSE(audio.IsMuted(AudioChannel::Music));
}

// Every clip the game's sound list names is made by the build and loads.
TEST(Audio, EveryBuiltClipLoadsWithItsLength) {
  SdlAudio audio(true);
  ScopedLogCapture log;
  for (const char* name :
       {"buttonClick", "touchDown", "touchUp", "explosion", "cool", "good", "excellent", "die", "win", "collect",
        "tick", "boomExplosion", "collectStar", "bonus", "prizeWheel", "backgroundMusic"}) {
    const ClipId clip = audio.LoadClip(name);
    ASSERT_NE(clip, 0) << name;
    EXPECT_EQ(audio.LoadClip(name), clip) << "loaded once";
    EXPECT_GT(audio.ClipLength(clip), 0.01f) << name;
    const bool music = name == std::string("backgroundMusic");
    EXPECT_LT(audio.ClipLength(clip), music ? 61.0f : 2.5f) << name;
    // The loop is a minute long, so it does not come round too often.
    if (music) {
      EXPECT_GE(audio.ClipLength(clip), 60.0f);
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// What the mixer writes is the clip's own samples, scaled by the volume, and a looped clip
// comes round again.
TEST(Audio, MixerOutputIsTheClipAtItsVolume) {
  const std::vector<int16_t> click = WaveSamples("touchDown");
  ASSERT_GT(click.size(), 100u);
  std::vector<int16_t> half(click.size());
  for (size_t i = 0; i < click.size(); ++i) half[i] = static_cast<int16_t>(click[i] * 128 / 256);
  DiskOutput disk;
  {
    SdlAudio audio(true);
    ASSERT_EQ(audio.DriverName(), "disk");
    const ClipId clip = audio.LoadClip("touchDown");
    // Each waits until the clip before it has been played out, with room to spare.
    audio.PlayOneShot(clip);
    disk.WaitFor(click.size() + 4096);
    audio.SetVolume(AudioChannel::Effects, 0.5f);
    audio.PlayOneShot(clip);
    disk.WaitFor(click.size() + 4096);
    audio.SetVolume(AudioChannel::Effects, 1);
    audio.PlayMusic(clip, true);
    disk.WaitFor(3 * click.size() + 4096);
  }
  const std::vector<int16_t> out = disk.Samples();
  const long full = Find(out, click);
  ASSERT_GE(full, 0) << "the clip at full volume";
  const long halved = Find(out, half);
  ASSERT_GT(halved, full) << "then at half volume";
  const long looped =
      Find(std::vector<int16_t>(out.begin() + halved + static_cast<long>(half.size()), out.end()), click);
  ASSERT_GE(looped, 0) << "then as music";
  const std::vector<int16_t> twice = [&] {
    std::vector<int16_t> v = click;
    v.insert(v.end(), click.begin(), click.end());
    return v;
  }();
  EXPECT_GE(Find(out, twice), 0) << "the looped music plays on from its start";
}

// The music is read from its file as it plays: well past the first device buffers the output is
// still the file's samples, in order.
TEST(Audio, MusicPlaysOnFromItsFile) {
  const std::vector<int16_t> music = WaveSamples("backgroundMusic");
  ASSERT_GT(music.size(), 20000u);
  DiskOutput disk;
  {
    SdlAudio audio(true);
    ASSERT_EQ(audio.DriverName(), "disk");
    audio.PlayMusic(audio.LoadClip("backgroundMusic"), false);
    disk.WaitFor(20000);
  }
  const std::vector<int16_t> out = disk.Samples();
  const long early = Find(out, std::vector<int16_t>(music.begin() + 2000, music.begin() + 2600));   // buffer 2
  const long later = Find(out, std::vector<int16_t>(music.begin() + 9000, music.begin() + 12000));  // 9 to 12
  ASSERT_GE(early, 0) << "the music's early samples";
  EXPECT_EQ(later, early + 7000) << "and later ones where they belong";
}

// Read system calls of this process so far (/proc/self/io), -1 where there is no such file.
long long ReadCalls() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

// The music is read a second at a time, not a device buffer (23 ms) at a time: two seconds of
// it cost a few reads, where one per buffer would be eighty-six.
TEST(Audio, MusicIsReadInLargeBlocks) {
  if (ReadCalls() < 0) GTEST_SKIP() << "no /proc/self/io here";
  DiskOutput disk;
  SdlAudio audio(true);
  ASSERT_EQ(audio.DriverName(), "disk");
  audio.PlayMusic(audio.LoadClip("backgroundMusic"), true);
  disk.WaitFor(2048);
  const long long before = ReadCalls();
  disk.WaitFor(2 * SdlAudio::SampleRate);
  EXPECT_LT(ReadCalls() - before, 20);
}

TEST(Audio, UnloopedMusicEndsAndLoopedMusicGoesOn) {
  SdlAudio audio(true);
  const ClipId tick = audio.LoadClip("tick");
  ASSERT_LT(audio.ClipLength(tick), 0.05f);
  audio.PlayMusic(tick, false);
  for (int i = 0; i < 100 && audio.IsMusicPlaying(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.MusicClip(), tick);
  audio.PlayMusic(tick, true);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(audio.IsMusicPlaying());
}

// Without sound the voices are mixed into nothing a long block at a time; closing does not wait
// out a block (SDL's own dummy device waited out two, so a game without sound took seconds to
// quit and kept its data directory locked meanwhile).
TEST(Audio, WithoutSoundClosingDoesNotWaitOutTheMixersBlock) {
  if (const char* asked = std::getenv("SDL_AUDIODRIVER"); asked != nullptr && *asked != '\0') GTEST_SKIP();
  std::chrono::steady_clock::duration closing{};
  {
    auto audio = std::make_unique<SdlAudio>(true);
    ASSERT_EQ(audio->DriverName(), "dummy");
    audio->PlayMusic(audio->LoadClip("tick"), true);
    std::this_thread::sleep_for(50ms);  // into the first block
    const auto start = std::chrono::steady_clock::now();
    audio.reset();
    closing = std::chrono::steady_clock::now() - start;
  }
  EXPECT_LT(closing, 500ms);  // a block is 743 ms
}

// A WAV file: the format fields, then any extra chunk, then the data.
void WriteWave(const std::filesystem::path& path, int rate, int channels, int bits, const std::vector<uint8_t>& data,
               bool extraChunk) {
  std::vector<uint8_t> out;
  const auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(0);  // filled below
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  if (extraChunk) {
    tag("LIST");
    u32(5);
    out.insert(out.end(), {'I', 'N', 'F', 'O', 0, 0});  // odd size, padded to even
  }
  tag("data");
  u32(static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), static_cast<long>(out.size()));
}

// Clips made by our tool are played from their files as they are; any other WAV is converted to
// the mixer's format once, so its length stays right either way.
TEST(Audio, ClipsOfEveryFormatKeepTheirLength) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "sounds");
  WriteWave(dir.Path() / "sounds" / "plain.wav", 44100, 1, 16, std::vector<uint8_t>(4410 * 2, 0x10), true);
  WriteWave(dir.Path() / "sounds" / "other.wav", 22050, 1, 8, std::vector<uint8_t>(2205, 0x90), false);
  // A copy, not a reference: SetAssetFolder below rewrites the string AssetFolder() refers to.
  const std::string assets = AssetFolder();  // NOLINT(performance-unnecessary-copy-initialization)
  SetAssetFolder(dir.Path().string());
  {
    SdlAudio audio(true);
    EXPECT_NEAR(audio.ClipLength(audio.LoadClip("plain")), 0.1f, 1e-4f);
    EXPECT_NEAR(audio.ClipLength(audio.LoadClip("other")), 0.1f, 1e-3f);
  }
  SetAssetFolder(assets);
}

TEST(Audio, MusicReplacesItselfAndStops) {
  SdlAudio audio(true);
  const ClipId music = audio.LoadClip("backgroundMusic");
  const ClipId click = audio.LoadClip("buttonClick");
  audio.PlayMusic(click, false);
  audio.PlayMusic(music, true);
  EXPECT_EQ(audio.MusicClip(), music);
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.SetMute(AudioChannel::Music, true);  // muted music keeps running, silently
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.PlayOneShot(click);
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.MusicClip(), 0);
}

}  // namespace
