// The audio interface the game's sound components use: two channels (music and effects),
// clips loaded by name from the asset folder, volume, mute, play and one-shot play.
#pragma once

#include <string>
#include <string_view>

using ClipId = int;  // a loaded clip; 0 is no clip (playing it does nothing)

enum class AudioChannel { Music, Effects };

class IAudio {
 public:
  virtual ~IAudio() = default;

  // Loads "<name>.wav" from the asset folder (a name with an extension is taken as is) once;
  // later calls answer the same id. A missing or unreadable file logs one error line and answers 0.
  virtual ClipId LoadClip(std::string_view name) = 0;
  // Reads the clip's file again under the id it has (a name that failed or was never loaded gets
  // one), for a clip whose file arrives after the game started: the page downloads the sounds
  // after its first frame. Music that was asked to play that clip starts with it. A file still
  // unreadable logs one error line and answers what LoadClip had.
  virtual ClipId ReloadClip(std::string_view name) = 0;
  // Length of a clip in seconds, 0 for none.
  virtual float ClipLength(ClipId clip) const = 0;

  // The music channel holds one clip: Play replaces what it played and starts it (looped or not).
  virtual void PlayMusic(ClipId clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  virtual ClipId MusicClip() const = 0;

  // Plays a clip once on the effects channel at volume × channel volume; plays may overlap.
  virtual void PlayOneShot(ClipId clip, float volume = 1) = 0;

  // Channel volume 0..1 (default 1) and mute (default off). A muted channel keeps playing
  // silently, so unmuting continues the music where it is.
  virtual void SetVolume(AudioChannel channel, float volume) = 0;
  virtual float Volume(AudioChannel channel) const = 0;
  virtual void SetMute(AudioChannel channel, bool mute) = 0;
  virtual bool IsMuted(AudioChannel channel) const = 0;

  // Which SDL audio driver is in use ("dummy" when there is no sound device).
  virtual std::string DriverName() const = 0;
};
