// Audio on SDL's dummy driver: clips load by name from the asset folder, a missing one logs
// once and answers no clip, and the two channels keep volume and mute apart.
#include <gtest/gtest.h>

#include "platform/Debug.h"
#include "platform/sdl/SdlAudio.h"

namespace {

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
  for (const char* name : {"buttonClick", "touchDown", "touchUp", "explosion", "cool", "good", "excellent", "die", "win",
                           "collect", "tick", "boomExplosion", "collectStar", "bonus", "prizeWheel", "backgroundMusic"}) {
    const ClipId clip = audio.LoadClip(name);
    ASSERT_NE(clip, 0) << name;
    EXPECT_EQ(audio.LoadClip(name), clip) << "loaded once";
    EXPECT_GT(audio.ClipLength(clip), 0.01f) << name;
    EXPECT_LT(audio.ClipLength(clip), name == std::string("backgroundMusic") ? 60.0f : 2.5f) << name;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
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
