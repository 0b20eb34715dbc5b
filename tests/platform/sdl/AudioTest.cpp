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

}  // namespace
