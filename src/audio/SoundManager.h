// The game's clip set: one music track and fifteen effects, loaded once as a data asset, with
// one play operation per sound. Effects go to the effects channel, the music to the music channel.
#pragma once

#include "platform/engine/SingletonMono.h"
#include "platform/gfx/Audio.h"

// An asset singleton that registers itself: Instance() is the asset "SoundManager", loaded on
// first use and kept for the run. With no audio device every clip is 0 and every play does nothing.
class SoundManager final : public SingletonAsset<SoundManager> {
 public:
  static constexpr const char* AssetName = "SoundManager";
  static constexpr bool RegistersItself = true;  // the first look registers it when the set-up has not

  // Clips in asset order; each is named after its field in the sound folder ("touchDown.wav").
  ClipId buttonClick = 0;
  ClipId touchDown = 0;
  ClipId touchUp = 0;
  ClipId explosion = 0;
  ClipId cool = 0;
  ClipId good = 0;
  ClipId excellent = 0;
  ClipId die = 0;
  ClipId win = 0;
  ClipId collect = 0;
  ClipId tick = 0;
  ClipId boomExplosion = 0;
  ClipId collectStar = 0;
  ClipId bonus = 0;
  ClipId prizeWheel = 0;
  ClipId backgroundMusic = 0;

  // Registers the asset with the engine's resources (the scene set-up calls it once).
  static void RegisterAsset();

  void PlayBackground();  // music at volume 0.5
  void PlaySoundButtonClick();
  void PlayTouchDown();
  void PlayTouchUp();
  void PlayCollectSound();  // with a short vibration (SoundController::Vibrate)
  void PlayLose();          // with a longer one
  void PlayWin();
  void PlayCollectStar();
  void PlayBoomExplosion();
  void PlayPrizeWheel();
  void PlayBonus();
  void PlayGood();
  void PlayCool();
  void PlayExcellent();
  void PlayExplosion();
  void PlayTick();

 private:
  void PlaySfx(ClipId clip);
};
