// The privacy notice, the rating prompt and the consent screen on the real templates, driven by
// taps: the notice shows until accepted and never after a restart, the prompt's two answers with
// their analytics and the one-day timer, the consent flag set before the slide ends; pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenScene.h"
#include "core/Clock.h"
#include "persistence/BuildConfig.h"
#include "persistence/IPlayerPrefs.h"
#include "persistence/Settings.h"
#include "persistence/TimeCountDown.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/screens/LevelTemplates.h"
#include "scenes/screens/ScreenKit.h"
#include "screens/GDPRPopup.h"
#include "screens/PrivacyStatement.h"
#include "screens/RateMePopup.h"
#include "support/Pixels.h"

namespace {

using namespace screens_test;
using Zelto::Settings;

std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("TESSERA_PNG_DIR");
  const std::string folder = dir != nullptr ? dir : TESSERA_TEST_OUTPUT;
  fs::create_directories(folder);
  return folder + "/" + name + ".png";
}

// The screen centre of a named object under root.
Vector2 CentreOf(GameObject* root, const char* path) {
  Transform* t = root->transform->Find(path);
  EXPECT_NE(t, nullptr) << path;
  if (t == nullptr) return {};
  const auto corners = t->AsRect()->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// ---- the privacy notice ---------------------------------------------------------------------

// One start of the game on a data folder that outlives it: a new engine, the store reopened, the
// notice's overlay placed as the main scene places it.
struct Start {
  explicit Start(const fs::path& data) {
    PlayerPrefs::Close();
    PlayerPrefs::Use(data);
    GameObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
    Resources::UnregisterAll();
    LevelTemplates::RegisterAll();
    overlay = Object::Instantiate(Resources::Load<GameObject>("PrivacyStatement/PrivacyStatement"));
    notice = overlay->GetComponent<PrivacyStatement>();
    harness.Step(2);
  }
  ~Start() { Resources::UnregisterAll(); }
  bool Shown() const { return notice->popup->activeSelf(); }

  TestHarness harness;  // declared first: the engine the objects below live in
  GameObject* overlay = nullptr;
  PrivacyStatement* notice = nullptr;
};

TEST(PrivacyNotice, ShownUntilAcceptedAndNeverAfter) {
  TempFolder data;
  {
    Start first(data.path);
    ASSERT_TRUE(first.Shown());
    EXPECT_EQ(first.notice->contentUI->text(), Texts::Get(PrivacyStatement::DefaultContent));
    EXPECT_EQ(first.notice->link, BuildConfig::Current().privacyPolicyUrl);

    first.harness.Tap(CentreOf(first.overlay, "Popup/Panel/Link"));
    ASSERT_EQ(first.harness.engine().OpenedUrls().size(), 1u);
    EXPECT_EQ(first.harness.engine().OpenedUrls()[0], first.notice->link);
    EXPECT_TRUE(first.Shown()) << "reading the policy does not accept it";

    first.harness.Tap(CentreOf(first.overlay, "Popup/Panel/Accept"));
    EXPECT_TRUE(PrivacyStatement::Accepted());
    EXPECT_TRUE(first.Shown()) << "the panel goes a tenth of a second after the tap";
    first.harness.StepSeconds(0.1);
    EXPECT_FALSE(first.Shown());
  }
  Start second(data.path);
  EXPECT_FALSE(second.Shown());
  EXPECT_EQ(IPlayerPrefs::GetInt(PrivacyStatement::Key), 1);
  PlayerPrefs::Close();
}

TEST(PrivacyNotice, OnlyAStoredOneCountsAsAccepted) {
  TempFolder data;
  //  stored value (none = absent)   shown
  const std::vector<std::pair<std::optional<int>, bool>> cases = {
      {std::nullopt, true}, {0, true}, {1, false}, {2, true}, {-1, true}};
  for (const auto& [stored, shown] : cases) {
    PlayerPrefs::Use(data.path);
    IPlayerPrefs::DeleteKey(PrivacyStatement::Key);
    if (stored) IPlayerPrefs::SetInt(PrivacyStatement::Key, *stored);
    Start start(data.path);
    EXPECT_EQ(start.Shown(), shown) << (stored ? std::to_string(*stored) : "absent");
  }
  PlayerPrefs::Close();
}

// ---- the rating prompt and the consent screen -----------------------------------------------

class ConsentTest : public ::testing::Test {
 protected:
  explicit ConsentTest(SceneOptions options = {})
      : clock(DateTime::FromParts(2026, 3, 1, 12, 0, 0, 0, 60)), useClock(clock), scene(options) {
    LevelTemplates::RegisterAll();
    Settings::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~ConsentTest() override { Settings::SetUrlOpener(nullptr); }

  static TimeCountDown RateTimer() { return TimeCountDown("TIME_COUNT_RATE", 86400, true); }
  GameObject* Top() const { return scene.stack->Current() != nullptr ? scene.stack->Current()->gameObject : nullptr; }

  TestClock clock;
  ScopedClock useClock;
  ScreenScene scene;
  std::vector<std::string> opened;  // store pages opened through the settings store
};

TEST_F(ConsentTest, RatingSendsFiveOnlyWhenTheStorePageOpened) {
  struct Case {
    bool opens;   // the store page opens
    bool rated;   // the game counts as rated afterwards
    bool sent;    // "rate_us" with 5 was sent
    int notices;  // frames on the stack once the popup has gone (the "no store" notice)
  };
  const Case cases[] = {
      // opens rated sent notices
      {true, true, true, 0},
      {false, false, false, 1},
  };
  for (const Case& c : cases) {
    Settings::SetRated(false);
    opened.clear();
    Settings::SetUrlOpener([this, &c](const std::string& url) {
      opened.push_back(url);
      return c.opens;
    });
    Settings::SetCurrentLevel(15);
    ASSERT_TRUE(RateTimer().Done()) << "the timer starts out elapsed";
    const size_t before = scene.Events().size();
    ASSERT_NE(scene.stack->Show<RateMePopup>(), nullptr);
    scene.harness.StepSeconds(0.4);
    scene.harness.Tap(CentreOf(Top(), "Panel/Rate"));
    scene.harness.StepSeconds(0.6);

    const std::string label = c.opens ? "store opens" : "no store";
    EXPECT_EQ(Settings::Rated(), c.rated) << label;
    EXPECT_EQ(opened, std::vector<std::string>{Settings::StorePage()}) << label;
    EXPECT_EQ(scene.stack->FrameCount(), c.notices) << label;
    const std::vector<Event> events = scene.Events();
    ASSERT_EQ(events.size(), before + (c.sent ? 1 : 0)) << label;
    if (c.sent) {
      EXPECT_EQ(events.back().name, "rate_us");
      EXPECT_EQ(events.back().parameters, (nlohmann::json{{"show_reason", "after_15_level"}, {"rate_result", 5}}));
    }
    EXPECT_TRUE(RateTimer().Done()) << label << ": rating leaves the timer alone";
    scene.stack->DismissAllFrames();
    scene.harness.Step();
  }
}

TEST_F(ConsentTest, ClosingSendsZeroAndWaitsADay) {
  //  the control that closes
  for (const char* control : {"Panel/Close", "Panel/Later"}) {
    RateTimer().Clear();
    Settings::SetCurrentLevel(7);
    ASSERT_NE(scene.stack->Show<RateMePopup>(), nullptr);
    scene.harness.StepSeconds(0.4);
    const size_t before = scene.Events().size();
    scene.harness.Tap(CentreOf(Top(), control));
    scene.harness.Step();

    EXPECT_EQ(scene.stack->FrameCount(), 0) << control;
    EXPECT_FALSE(Settings::Rated());
    EXPECT_TRUE(opened.empty());
    const std::vector<Event> events = scene.Events();
    ASSERT_EQ(events.size(), before + 1) << control;
    EXPECT_EQ(events.back().parameters, (nlohmann::json{{"show_reason", "after_7_level"}, {"rate_result", 0}}));

    EXPECT_FALSE(RateTimer().Done()) << "a new period started at the close";
    clock.AdvanceSeconds(3600);
    EXPECT_FALSE(RateTimer().Done()) << "an hour later: still no prompt";
    clock.AdvanceSeconds(86400 - 3600);
    EXPECT_TRUE(RateTimer().Done()) << "a day later the prompt is due again";
  }
}

TEST_F(ConsentTest, ConsentIsRecordedBeforeTheSlideEnds) {
  ASSERT_FALSE(Settings::Gdpr());
  auto* popup = scene.stack->Show<GDPRPopup>();
  ASSERT_NE(popup, nullptr);
  scene.harness.StepSeconds(0.4);
  scene.harness.Tap(CentreOf(Top(), "Panel/Link"));
  ASSERT_EQ(scene.harness.engine().OpenedUrls().size(), 1u);
  EXPECT_EQ(scene.harness.engine().OpenedUrls()[0], BuildConfig::Current().privacyPolicyUrl);

  scene.harness.Tap(CentreOf(Top(), "Panel/Ok"));
  EXPECT_TRUE(Settings::Gdpr()) << "set at the tap";
  EXPECT_EQ(scene.stack->FrameCount(), 1) << "still sliding";
  scene.harness.StepSeconds(popup->timeMove + 0.05);
  EXPECT_EQ(scene.stack->FrameCount(), 0);
}

// ---- pictures -------------------------------------------------------------------------------

class ConsentPictures : public ConsentTest {
 protected:
  ConsentPictures() : ConsentTest(SceneOptions{.backend = true}) {
    GameObject* back = GameObject::CreateUI("Backdrop");
    back->AddComponent<UI::Canvas>()->SetSortingOrder(0);
    back->AddComponent<UI::CanvasScaler>();
    auto* picture = ScreenKit::Fill("Picture", back->transform)->AddComponent<UI::Image>();
    picture->SetSprite(ScreenKit::Art("UI/Background"));
  }
  // The picture once the screen has come in, saved to look at; every label of root drawn in it.
  void Capture(const std::string& name, const GameObject* root) {
    scene.harness.StepSeconds(0.6);
    EXPECT_TRUE(scene.harness.backend()->SavePng(OutputPath(name)));
    EXPECT_TRUE(pixels::ShowsItsLabels(scene.harness, root)) << name;
  }
  static const GameObject* Root(const Component* screen) { return screen != nullptr ? screen->gameObject : nullptr; }
};

TEST_F(ConsentPictures, PrivacyNotice) { Capture("privacy_notice", scene.Place("PrivacyStatement/PrivacyStatement")); }

TEST_F(ConsentPictures, RatingPrompt) { Capture("rate_popup", Root(scene.stack->Show<RateMePopup>())); }

TEST_F(ConsentPictures, ConsentScreen) { Capture("gdpr_popup", Root(scene.stack->Show<GDPRPopup>())); }

}  // namespace
