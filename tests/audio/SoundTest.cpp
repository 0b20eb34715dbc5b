// The sound switches on a real store and a headless back-end with the dummy audio driver: what
// a fresh install plays, what each button mutes, and how a stored switch is read back.
#include <gtest/gtest.h>

#include <vector>

#include "audio/AudioSource.h"
#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "audio/Toggle.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/TestHarness.h"

namespace {

std::unique_ptr<IBackend> Headless() {
  BackendOptions o;
  o.headless = true;
  o.proceduralSprites = false;
  o.faceAtlas = false;
  return CreateBackend(o);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Use(dir.Path()); }
  void TearDown() override { PlayerPrefs::Close(); }

  // The scene's audio object: the controller with its two channels.
  SoundController* BuildController() {
    GameObject* go = GameObject::Create("SoundController");
    go->SetActive(false);
    auto* music = go->AddComponent<AudioSource>();
    music->channel = AudioChannel::Music;
    auto* sfx = go->AddComponent<AudioSource>();
    sfx->channel = AudioChannel::Effects;
    auto* controller = go->AddComponent<SoundController>();
    controller->music = music;
    controller->sfx = sfx;
    go->SetActive(true);
    return controller;
  }
  IAudio& Device() { return h.backend()->Audio(); }

  TempDir dir;
  TestHarness h{Headless(), TestHarness::Options{}};
};

TEST_F(SoundTest, AFreshInstallPlaysMusicAndEffectsAndEachButtonMutesItsOwnChannel) {
  ASSERT_NE(h.backend(), nullptr);
  SoundController* controller = BuildController();
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  EXPECT_NE(sounds->backgroundMusic, 0);  // the clips the build made are found
  sounds->PlayBackground();
  EXPECT_TRUE(Device().IsMusicPlaying());
  EXPECT_FLOAT_EQ(Device().Volume(AudioChannel::Music), 0.5f);
  EXPECT_FALSE(Device().IsMuted(AudioChannel::Music));
  EXPECT_FALSE(Device().IsMuted(AudioChannel::Effects));

  GameObject* buttons = GameObject::Create("Buttons");
  auto* soundButton = buttons->AddComponent<SoundButton>();
  auto* musicButton = buttons->AddComponent<MusicButton>();

  soundButton->OnClick();  // the music switch
  EXPECT_EQ(IPlayerPrefs::GetInt(SoundController::SOUND_KEY, -1), 0);
  EXPECT_TRUE(Device().IsMuted(AudioChannel::Music));
  EXPECT_FALSE(Device().IsMuted(AudioChannel::Effects));
  EXPECT_FALSE(soundButton->IsOn());
  soundButton->OnClick();
  EXPECT_FALSE(Device().IsMuted(AudioChannel::Music));

  musicButton->OnClick();  // the effects switch, despite its name
  EXPECT_TRUE(Device().IsMuted(AudioChannel::Effects));
  EXPECT_FALSE(Device().IsMuted(AudioChannel::Music));
  EXPECT_TRUE(Device().IsMusicPlaying());
  (void)controller;
}

TEST_F(SoundTest, StoredSwitchesApplyAtStartAndOnlyOneReadsAsOn) {
  //  stored "soundmode"   music muted
  const std::vector<std::pair<int, bool>> cases = {{1, false}, {0, true}, {2, true}};
  for (const auto& [stored, muted] : cases) {
    IPlayerPrefs::SetInt(SoundController::SOUND_KEY, stored);
    SoundController* controller = BuildController();
    EXPECT_EQ(Device().IsMuted(AudioChannel::Music), muted) << "stored " << stored;
    Object::Destroy(controller->gameObject);
    h.Step();
  }
}

TEST_F(SoundTest, ASceneWithoutTheControllerLogsOnceAndPlaysNothing) {
  h.log().Clear();
  SoundManager::Instance()->PlayTouchDown();
  EXPECT_EQ(h.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"[Singleton] Class SoundController must be added to scene before run!"}));
}

}  // namespace

// A set and a loss vibrate where the platform gave a vibrator, unless the player switched it
// off; the switch is stored like the sound ones whether or not there is a vibrator.
TEST_F(SoundTest, ASetAndALossVibrateUntilTheSwitchIsOff) {
  BuildController();
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  sounds->PlayCollectSound();  // no vibrator: nothing to do, nothing stored
  EXPECT_EQ(PlayerPrefs::GetInt(SoundController::VIBRATE_KEY, -1), -1);

  std::vector<int> felt;
  SoundController::SetVibrator([&](int milliseconds) { felt.push_back(milliseconds); });
  sounds->PlayCollectSound();
  sounds->PlayLose();
  sounds->PlayWin();  // not felt
  EXPECT_EQ(felt, (std::vector<int>{SoundController::SetVibrateMs, SoundController::LoseVibrateMs}));

  GameObject* go = GameObject::Create("Vibrate");
  auto* button = go->AddComponent<VibrateButton>();
  button->OnClick();
  EXPECT_EQ(PlayerPrefs::GetInt(SoundController::VIBRATE_KEY, -1), 0);
  EXPECT_FALSE(button->IsOn());
  sounds->PlayCollectSound();
  sounds->PlayLose();
  EXPECT_EQ(felt.size(), 2u) << "switched off, nothing more is felt";
  EXPECT_FALSE(Device().IsMuted(AudioChannel::Effects)) << "the sound switches are untouched";
  button->OnClick();
  sounds->PlayLose();
  EXPECT_EQ(felt.back(), SoundController::LoseVibrateMs);
  SoundController::SetVibrator(nullptr);
}
