// The scene side of ads and social reporting on the engine: one ad centre per process, its
// placements fed through the engine's real dispatcher, the hidden native panel, the activation.
#include <gtest/gtest.h>

#include "ads/AdsCenter.h"
#include "ads/Media.h"
#include "analytics/GameSocial.h"
#include "persistence/IPlayerPrefs.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/SocialSdk.h"
#include "support/TempDir.h"
#include "support/TestHarness.h"

namespace {

TEST(AdsCenterTest, TheFirstCentreSetsUpThePlacementsAndASecondRemovesItself) {
  AdsSdkSettings instant;
  instant.loadDelaySeconds = 0;
  instant.seed = 3;
  ResetAdsSdk(instant);
  Media::ResetForTests();
  TempDir dir;
  PlayerPrefs::Use(dir.Path());
  TestHarness h;
  GameObject::Create("Ads")->AddComponent<AdsCenter>();
  ASSERT_EQ(Media::adss().size(), 4u);
  h.Step();
  EXPECT_TRUE(IPlayerPrefs::HasKey("FIRST_DAY_CDINTER_KEY"));  // rewritten at every start, reads as done
  EXPECT_TRUE(AdsCenter::Instance.Get()->interTime->Done());
  for (int i = 0; i < 30 && !Media::RewardedLoaded(); ++i) {
    TheAdsSdk().Thread().WaitIdle();
    h.Step();
  }
  EXPECT_TRUE(Media::RewardedLoaded());  // loaded through the dispatcher, on the SDK's thread

  GameObject* second = GameObject::Create("Ads again");
  second->AddComponent<AdsCenter>();
  h.Step();
  EXPECT_EQ(Media::adss().size(), 4u);
  EXPECT_EQ(GameObject::Find("Ads again"), nullptr);

  GameObject* panel = GameObject::Create("NativePanel");
  panel->AddComponent<NativeAdsView>();
  EXPECT_FALSE(panel->activeSelf());
  panel->SetActive(true);
  EXPECT_FALSE(panel->activeSelf());  // every time it is shown
  ResetAdsSdk(instant);               // joins the SDK thread before the placements it calls go
  Media::ResetForTests();
  PlayerPrefs::Close();
}

TEST(AdsCenterTest, SocialActivationAtStartAndOnReturnInitialisingOnce) {
  LocalSocialSdk social;
  InstallSocialSdk(&social);
  {
    TestHarness h;
    GameObject::Create("Social")->AddComponent<GameSocial>();
    GameObject::Create("Social again")->AddComponent<GameSocial>();
    h.Step(2);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.activations, 1);
    h.engine().SetFocus(false);
    h.engine().SetFocus(true);
    EXPECT_EQ(social.activations, 2);
  }
  InstallSocialSdk(nullptr);
}

}  // namespace
