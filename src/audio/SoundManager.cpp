// The clip set as a data asset of the engine's resources, so every engine (the app's, or a test's
// on its own back-end) loads the clips from its own audio device.
#include "audio/SoundManager.h"

#include <memory>

#include "audio/AudioSource.h"
#include "audio/SoundController.h"
#include "platform/engine/Resources.h"

void SoundManager::RegisterAsset() {
  Resources::RegisterAsset<SoundManager>("SoundManager", [] {
    auto set = std::make_shared<SoundManager>();
    IAudio* audio = AudioSource::Device();
    if (audio == nullptr) return set;
    set->buttonClick = audio->LoadClip("buttonClick");
    set->touchDown = audio->LoadClip("touchDown");
    set->touchUp = audio->LoadClip("touchUp");
    set->explosion = audio->LoadClip("explosion");
    set->cool = audio->LoadClip("cool");
    set->good = audio->LoadClip("good");
    set->excellent = audio->LoadClip("excellent");
    set->die = audio->LoadClip("die");
    set->win = audio->LoadClip("win");
    set->collect = audio->LoadClip("collect");
    set->tick = audio->LoadClip("tick");
    set->boomExplosion = audio->LoadClip("boomExplosion");
    set->collectStar = audio->LoadClip("collectStar");
    set->bonus = audio->LoadClip("bonus");
    set->prizeWheel = audio->LoadClip("prizeWheel");
    set->backgroundMusic = audio->LoadClip("backgroundMusic");
    return set;
  });
}

void SoundManager::PlaySfx(ClipId clip) {
  if (SoundController* controller = SoundController::Instance()) controller->PlaySFXClip(clip, 1.0f);
}

void SoundManager::PlayBackground() {
  if (SoundController* controller = SoundController::Instance()) controller->PlayMusicClip(backgroundMusic, 0.5f);
}

void SoundManager::PlaySoundButtonClick() { PlaySfx(buttonClick); }
void SoundManager::PlayTouchDown() { PlaySfx(touchDown); }
void SoundManager::PlayTouchUp() { PlaySfx(touchUp); }
// A set and a loss are also felt, where the device can vibrate and the player lets it.
void SoundManager::PlayCollectSound() {
  PlaySfx(collect);
  SoundController::Vibrate(SoundController::SetVibrateMs);
}
void SoundManager::PlayLose() {
  PlaySfx(die);
  SoundController::Vibrate(SoundController::LoseVibrateMs);
}
void SoundManager::PlayWin() { PlaySfx(win); }
void SoundManager::PlayCollectStar() { PlaySfx(collectStar); }
void SoundManager::PlayBoomExplosion() { PlaySfx(boomExplosion); }
void SoundManager::PlayPrizeWheel() { PlaySfx(prizeWheel); }
void SoundManager::PlayBonus() { PlaySfx(bonus); }
void SoundManager::PlayGood() { PlaySfx(good); }
void SoundManager::PlayCool() { PlaySfx(cool); }
void SoundManager::PlayExcellent() { PlaySfx(excellent); }
void SoundManager::PlayExplosion() { PlaySfx(explosion); }
void SoundManager::PlayTick() { PlaySfx(tick); }
