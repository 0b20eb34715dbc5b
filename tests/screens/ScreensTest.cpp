// The screens driven like a player: taps through the touch pipeline on the real templates, the
// real preference store and analytics log in a temporary folder, and the real ads stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenScene.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "persistence/Settings.h"
#include "platform/engine/Time.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "screen_stack/DemoUI.h"
#include "screens/BoosterButton.h"
#include "screens/GamePlayUI.h"
#include "screens/PlayLink.h"
#include "screens/PlayVideo.h"
#include "screens/RewardedVideo.h"
#include "screens/RippleButton.h"
#include "screens/SettingUI.h"
#include "screens/SlidingToggle.h"
#include "screens/TabManager.h"
#include "screens/Texts.h"
#include "screens/VideoPlayer.h"
#include "screens/WaitUI.h"
#include "screens/YesNoPopup.h"

namespace {

using namespace screens_test;
using Zelto::Settings;

// The level in play as the buttons see it: answers set by the test, calls counted.
struct FakePlay final : PlayLink {
  // Read by both Hint and CanHint, so the answer a button gets in advance agrees with what happens
  // when the hint is tried.
  bool hintPossible = true;
  bool revertPossible = true;
  // With this false the Use calls return before touching the board, so anything a counter then
  // shows came through Hint, Shuffle or Revert called directly, as after a watched video.
  bool pays = false;  // the level had one in stock and used it (its own tests show how it spends)
  // Raised only when the action goes through; a refused hint or revert leaves its counter alone.
  int hints = 0, shuffles = 0, reverts = 0, skips = 0;
  bool UseHint() override { return pays && Hint(); }
  // Shuffle has no way to refuse, so the result depends on the stock alone, unlike UseHint and
  // UseRevert, which also fail when the board allows no move.
  bool UseShuffle() override {
    if (pays) Shuffle();
    return pays;
  }
  bool UseRevert() override { return pays && Revert(); }
  bool Hint() override {
    if (!hintPossible) return false;
    ++hints;
    return true;
  }
  void Shuffle() override { ++shuffles; }
  bool Revert() override {
    if (!revertPossible) return false;
    ++reverts;
    return true;
  }
  bool CanHint() override { return hintPossible; }
  bool CanRevert() override { return revertPossible; }
  // Moves the stored level on by one, so a report that reads the level after this call carries the
  // new number: 4 becomes 5.
  void Skip() override {
    ++skips;
    Settings::SetCurrentLevel(Settings::CurrentLevel() + 1);
  }
};

class ScreensTest : public ::testing::Test {
 protected:
  // The link holds a bare pointer to a fixture member, so TearDown clears it before the members
  // are destroyed.
  void SetUp() override { PlayLink::Install(&play); }
  void TearDown() override { PlayLink::Install(nullptr); }

  // Runs one frame before returning, so a test taps an overlay that has already been through its
  // first update.
  GameObject* PlaceGameplay() {
    GameObject* overlay = scene.Place("GamePlayUI/GamePlayUI");
    scene.harness.Step();
    return overlay;
  }
  std::string Label(GameObject* overlay, const char* button) {
    return overlay->transform->Find("Safe/Boosters/" + std::string(button) + "/Badge/Value")
        ->gameObject->GetComponent<UI::Text>()
        ->text();
  }
  // The popup on top, when it is the "no video right now" notice.
  bool AdsNotLoadOnTop() {
    // The cast gives null for an empty stack as well as for another kind of screen. The title is
    // compared too, because other messages use the same popup class.
    auto* popup = dynamic_cast<YesNoPopup*>(scene.stack->Current());
    return popup != nullptr && popup->title.Get()->text() == Texts::Get(Texts::NoVideo);
  }

  ScreenScene scene;
  FakePlay play;
};

// Each row plays one press from start to end: store the stock, start the ads, place the overlay,
// tap, settle, then check the board, the popup, the label and the log. It builds its own scene
// instead of using the fixture, since the rows need separate stores and logs.
TEST(BoosterButtons, APressUsesTheStockOrOffersAVideo) {
  struct Case {
    const char* name;  // the button, by name
    int stock;         // stored before the press, and shown on the button
    bool canAct;       // the booster can act on the board
    bool pays;         // the level used one from the stock
    double fill;       // ads stand-in fill: 1 a video is ready, 0 none
    int acted;         // times the booster ran on the board
    bool notice;       // the "no video right now" popup opened
    std::vector<std::string> events;
    // FakePlay never lowers the stored stock, so a paid press with 2 in stock still reads 2 here.
    // Zero and below read as a plus sign.
    const char* label;  // stock label after the press
  };
  // The second row keeps a video ready while the booster can't act: with 1 in stock the press logs
  // only itself, so a video is offered for an empty stock and not for a blocked move. With stock
  // 0, fill 0 leads to the notice and fill 1 to the booster running once.
  const Case cases[] = {
      //  button     where       stock can  pays  fill acted notice events label
      {"Hint", 2, true, true, 0, 1, false, {"boosters"}, "2"},
      {"Hint", 1, false, false, 1, 0, false, {"boosters"}, "1"},
      {"Hint", 0, true, false, 0, 0, true, {"boosters", "video_ads_available"}, "+"},
      {"Hint", 0, true, false, 1, 1, false, {"boosters", "video_ads_available", "video_ads_watch"}, "+"},
      {"Shuffle", 3, true, true, 0, 1, false, {"boosters"}, "3"},
      {"Shuffle", 0, true, false, 1, 1, false, {"boosters", "video_ads_available", "video_ads_watch"}, "+"},
      // A stock below zero (never written by the game) reads as an empty one.
      {"Shuffle", -4, true, false, 0, 0, true, {"boosters", "video_ads_available"}, "+"},
      {"Revert", 3, false, false, 1, 0, false, {"boosters"}, "3"},
      {"Revert",
       0,
       true,
       false,
       1,
       1,
       false,
       {"boosters", "video_ads_available", "video_ads_started", "video_ads_watch"},
       "+"},
  };
  for (const Case& c : cases) {
    // A new scene means a new temporary folder, so neither stock nor events carry over from the
    // row before.
    ScreenScene fresh;
    FakePlay fake;
    fake.hintPossible = fake.revertPossible = c.canAct;
    fake.pays = c.pays;
    PlayLink::Install(&fake);
    const std::string name = c.name;
    // Only the pressed booster's stock is written, and before the overlay is placed, so the button
    // finds it there from its first frame.
    if (name == "Hint") Settings::SetHint(c.stock);
    if (name == "Shuffle") Settings::SetShuffle(c.stock);
    if (name == "Revert") Settings::SetRevert(c.stock);
    fresh.StartAds(c.fill);
    // Checks the starting condition: without it a row that expects a video could fail later for a
    // reason that has nothing to do with the button.
    ASSERT_EQ(Media::RewardedLoaded(), c.fill > 0) << name;
    GameObject* overlay = fresh.Place("GamePlayUI/GamePlayUI");
    fresh.harness.Step();

    ASSERT_TRUE(fresh.harness.TapButton(overlay, c.name));
    // The video's answer comes from the SDK thread and then passes through the main-thread queue,
    // so it takes several rounds of waiting and stepping before the results can be checked.
    fresh.Settle();
    const std::string where = name + " stock " + std::to_string(c.stock) + " fill " + std::to_string(c.fill);
    // Picks the counter that belongs to the pressed button; Revert is what remains after the other
    // two.
    EXPECT_EQ(name == "Hint" ? fake.hints : name == "Shuffle" ? fake.shuffles : fake.reverts, c.acted) << where;
    auto* popup = dynamic_cast<YesNoPopup*>(fresh.stack->Current());
    EXPECT_EQ(popup != nullptr && popup->title.Get()->text() == Texts::Get(Texts::NoVideo), c.notice) << where;
    EXPECT_EQ(overlay->transform->Find("Safe/Boosters/" + name + "/Badge/Value")
                  ->gameObject->GetComponent<UI::Text>()
                  ->text(),
              c.label)
        << where;

    const std::vector<std::string>& expected = c.events;
    const std::vector<Event> events = fresh.Events();
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    // Stops here on a mismatch, because the checks below pick events by position.
    ASSERT_EQ(names, expected) << where;

    std::string lower = name;
    // Shifts an upper-case ASCII letter to lower case: H is 72, and 72 - 65 + 97 gives 104, which
    // is h. The analytics values use the lower-case name, the scene objects the capitalised one.
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    EXPECT_EQ(events[0].parameters, nlohmann::json({{"type", lower}})) << where;
    // A second event is present just in the rows with an empty stock, and there it is the
    // availability report. For Hint its placement reads click_button_hint, and the result follows
    // the fill.
    if (events.size() > 1) {
      EXPECT_EQ(
          events[1].parameters,
          nlohmann::json::parse(R"({"ad_type":"Rewarded","placement":"click_button_)" + lower + R"(","result":")" +
                                (c.fill > 0 ? "success" : "not_available") + R"(","connection":1})"))
          << where;
    }
    // Of the three boosters only Revert reports the start of its video, between the availability
    // and the watched events, and its placement has no click_button_ prefix.
    if (name == "Revert" && events.size() > 2) {
      EXPECT_EQ(
          events[2].parameters,
          nlohmann::json::parse(R"({"ad_type":"Rewarded","placement":"revert","result":"start","connection":1})"));
    }
    if (expected.back() == "video_ads_watch") {
      EXPECT_EQ(events.back().parameters, nlohmann::json::parse(R"({"ad_type":"Rewarded","placement":")" + lower +
                                                                R"(","result":"Watched","connection":1})"))
          << where;
    }
    // The fake lives only as long as this row, so the link must let go of it first.
    PlayLink::Install(nullptr);
  }
}

// Unlike the boosters with an empty stock, Skip logs no availability event when there is no video,
// so the press stands alone in the log.
TEST_F(ScreensTest, SkipWithoutAVideoReportsOnlyThePressAndShowsTheNotice) {
  scene.StartAds(0);
  GameObject* overlay = PlaceGameplay();
  ASSERT_TRUE(scene.harness.TapButton(overlay, "Skip"));
  scene.Settle();
  EXPECT_EQ(play.skips, 0);
  EXPECT_TRUE(AdsNotLoadOnTop());
  const std::vector<Event> events = scene.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "boosters");
  EXPECT_EQ(events[0].parameters, nlohmann::json({{"type", "skip_level"}}));

  // The notice's single OK button only closes it (after its slide-out).
  YesNoPopup* popup = dynamic_cast<YesNoPopup*>(scene.stack->Current());
  EXPECT_TRUE(popup->buttonYes.Get()->activeSelf());
  EXPECT_FALSE(popup->buttonNo.Get()->activeSelf());
  EXPECT_EQ(popup->yesText.Get()->text(), "OK");
  ASSERT_TRUE(scene.harness.TapButton(popup->gameObject, "Yes"));
  // The press starts the slide, and the popup counts as open until it ends. Half a second of
  // frames is enough for that.
  EXPECT_EQ(scene.stack->FrameCount(), 1) << "still sliding out";
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(scene.stack->FrameCount(), 0);
  EXPECT_EQ(scene.Events().size(), 1u) << "closing the notice reports nothing";
}

// Also fixes the order of the log: the reward runs first and logs Skip, and the watched report
// follows it.
TEST_F(ScreensTest, SkipAfterAWatchedVideoMovesOnAndReportsTheNewLevel) {
  Settings::SetCurrentLevel(4);
  scene.StartAds(1);
  GameObject* overlay = PlaceGameplay();
  ASSERT_TRUE(scene.harness.TapButton(overlay, "Skip"));
  scene.Settle();
  EXPECT_EQ(play.skips, 1);
  EXPECT_EQ(scene.stack->FrameCount(), 0);
  const std::vector<Event> events = scene.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].name, "video_ads_available");
  EXPECT_EQ(events[1].parameters["placement"], "click_button_skip");
  EXPECT_EQ(events[1].parameters["result"], "success");
  EXPECT_EQ(events[2].name, "Skip");
  // The level is logged as a string, and it is the one after the skip: 4 was stored, and
  // FakePlay::Skip made it 5.
  EXPECT_EQ(events[2].parameters, nlohmann::json({{"Level", "5"}}));
  EXPECT_EQ(events[3].name, "video_ads_watch");
  EXPECT_EQ(events[3].parameters["placement"], "skip");
  EXPECT_EQ(events[3].parameters["result"], "Watched");
  // The level label follows the next LOAD_LEVEL.
  EventDispatcher::Instance().Dispatch(EventKey::LOAD_LEVEL);
  // The label shows the stored level plus one, so the stored 5 reads as LEVEL 6, while the event
  // above carries the stored number itself.
  EXPECT_EQ(overlay->transform->Find("Safe/LevelPlate/Level")->gameObject->GetComponent<UI::Text>()->text(), "LEVEL 6");
}

// The level clock as the play component runs it: frame time is spent only while the stack is empty.
class ClockProbe final : public Component {
 public:
  float seconds = 0;

 protected:
  // Adds a frame's time only when no screen is counted, so the sum can be compared with the
  // seconds the test has stepped.
  void Update() override {
    if (StackUI::Instance()->FrameCount() == 0) seconds += Time::deltaTime;
  }
};

TEST_F(ScreensTest, TheClockStandsStillWhileAnyScreenIsOpen) {
  auto* clock = GameObject::Create("SubGame")->AddComponent<ClockProbe>();
  scene.harness.StepSeconds(1.0);
  EXPECT_NEAR(clock->seconds, 1.0f, 0.02f);

  DemoUI* demo = scene.stack->Show<DemoUI>();
  ASSERT_NE(demo, nullptr);
  RewardedVideo::ShowAdsNotLoad();  // a popup over the how-to-play screen
  // Both screens count as soon as they are asked for, before another frame has run.
  EXPECT_EQ(scene.stack->FrameCount(), 2);
  scene.harness.StepSeconds(2.0);
  EXPECT_NEAR(clock->seconds, 1.0f, 0.02f);

  ASSERT_TRUE(scene.harness.TapButton(scene.stack->Current()->gameObject, "Yes"));
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(scene.stack->Current(), demo) << "closing the popup uncovers the how-to-play screen";
  // The how-to-play screen is still open, so closing the popup alone must not restart the clock.
  EXPECT_NEAR(clock->seconds, 1.0f, 0.02f);

  demo->OnCloseButtonClicked();
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(scene.stack->FrameCount(), 0);
  // The screen may have gone before the half second was over, letting the clock run for part of
  // it. The next check therefore measures from this reading and not from 1.0.
  const float resumed = clock->seconds;
  scene.harness.StepSeconds(1.0);
  EXPECT_NEAR(clock->seconds - resumed, 1.0f, 0.02f);
}

TEST_F(ScreensTest, TheSettingsSwitchesWriteTheSoundAndVibrationSwitches) {
  SettingUI* settings = scene.stack->Show<SettingUI>();
  ASSERT_NE(settings, nullptr);
  scene.harness.Step();
  // The switches are taken by position below: music, sound, vibration.
  ASSERT_EQ(settings->switches.size(), 3u);
  SlidingToggle* music = settings->switches[0].slider.Get();
  SlidingToggle* sound = settings->switches[1].slider.Get();
  SlidingToggle* vibration = settings->switches[2].slider.Get();
  EXPECT_TRUE(music->Value() && sound->Value() && vibration->Value()) << "a fresh install plays both and vibrates";

  // Corners 0 and 2 lie opposite each other, so their average is the middle: (10, 20) and (30, 60)
  // give (20, 40).
  auto centre = [](SlidingToggle* slider) {
    const auto corners = slider->rectTransform()->GetWorldCorners();
    return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  };
  scene.harness.Tap(centre(music));
  EXPECT_EQ(PlayerPrefs::GetInt("soundmode", -1), 0);
  // The fallback of -1 tells a key that was never written from a stored 0 or 1.
  EXPECT_EQ(PlayerPrefs::GetInt("sfxmode", -1), -1) << "the effects switch is untouched";
  EXPECT_FALSE(music->Value());
  EXPECT_EQ(music->handle.Get()->AnchorMin().x, 0) << "knob against the left edge";

  scene.harness.Tap(centre(sound));
  EXPECT_EQ(PlayerPrefs::GetInt("sfxmode", -1), 0);
  EXPECT_FALSE(SoundController::SfxEnable());
  scene.harness.Tap(centre(vibration));
  EXPECT_EQ(PlayerPrefs::GetInt("vibratemode", -1), 0);
  EXPECT_FALSE(vibration->Value());
  EXPECT_EQ(PlayerPrefs::GetInt("soundmode", -1), 0) << "the sound switches keep their values";
  scene.harness.Tap(centre(music));
  EXPECT_EQ(PlayerPrefs::GetInt("soundmode", -1), 1);
  EXPECT_TRUE(music->Value());
  EXPECT_EQ(music->handle.Get()->AnchorMin().x, 1);

  // Opened again, the sliders show what is stored.
  settings->OnCloseButtonClicked();
  scene.harness.Step();
  // Music was tapped twice and the other two once, so the stored values are 1, 0 and 0.
  SettingUI* again = scene.stack->Show<SettingUI>();
  EXPECT_TRUE(again->switches[0].slider.Get()->Value());
  EXPECT_FALSE(again->switches[1].slider.Get()->Value());
  EXPECT_FALSE(again->switches[2].slider.Get()->Value());
}

TEST_F(ScreensTest, MessagePopupRunsItsActionOnceAndItsCloseDropsThem) {
  int yes = 0, no = 0;
  YesNoPopup* popup = nullptr;
  scene.stack->Show<YesNoPopup>(popup);
  popup->SetContent(
      "RETRY", "NO", "Try again?", [&] { ++yes; }, [&] { ++no; });
  EXPECT_TRUE(popup->buttonNo.Get()->activeSelf());
  popup->Yes();
  // The popup still exists during its slide, so the second press does reach it; the action must
  // nevertheless run once.
  popup->Yes();  // a second press while it slides away
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_EQ(scene.stack->FrameCount(), 0);

  scene.stack->Show<YesNoPopup>(popup);
  popup->SetContent(
      "RETRY", "NO", "Try again?", [&] { ++yes; }, [&] { ++no; });
  popup->OnCloseButtonClicked();
  // Both actions are dropped at the moment of closing, not when the slide ends.
  EXPECT_FALSE(popup->actionYes || popup->actionNo);
  scene.harness.StepSeconds(0.5);
  // The 1 is left from the first half of the test; closing without an answer adds nothing.
  EXPECT_EQ(yes + no, 1);
}

TEST_F(ScreensTest, SmallControls) {
  // A ripple button that fires once until it is reset or re-enabled.
  GameObject* go = GameObject::CreateUI("Ripple");
  auto* ripple = go->AddComponent<RippleButton>();
  ripple->invokeOnce = true;
  int clicks = 0;
  ripple->onClick.AddListener([&] { ++clicks; });
  ripple->Click();
  ripple->Click();
  EXPECT_EQ(clicks, 1);
  ripple->ResetInvokeState();
  ripple->Click();
  go->SetActive(false);
  go->SetActive(true);
  ripple->Click();
  // One click came before the reset, one after it and one after the object was switched off and
  // on.
  EXPECT_EQ(clicks, 3);
  ripple->interactable = false;
  // The reset clears the once-only block, so interactable alone is what stops the next click.
  ripple->ResetInvokeState();
  ripple->Click();
  EXPECT_EQ(clicks, 3);

  // Tabs: an unknown id closes the open tab and opens none.
  GameObject* tabsRoot = GameObject::Create("Tabs");
  // Kept inactive while the tabs are wired, so the manager first becomes active with both in its
  // list and opens the first one, coins.
  tabsRoot->SetActive(false);
  auto* manager = tabsRoot->AddComponent<TabManager>();
  std::vector<GameObject*> contents;
  for (const char* id : {"coins", "skins"}) {
    GameObject* content = GameObject::Create(std::string(id) + "View", tabsRoot->transform);
    auto* view = content->AddComponent<StoreTabView>();
    auto* tab = GameObject::Create(id, tabsRoot->transform)->AddComponent<Tab>();
    tab->id = id;
    tab->tabView = view;
    manager->tabs.emplace_back(tab);
    contents.push_back(content);
  }
  tabsRoot->SetActive(true);
  EXPECT_EQ(manager->currentTab.Get()->id, "coins");
  EXPECT_TRUE(contents[0]->activeSelf());
  EXPECT_FALSE(contents[1]->activeSelf());
  manager->tabs[1].Get()->OnClick();
  EXPECT_FALSE(contents[0]->activeSelf());
  EXPECT_TRUE(contents[1]->activeSelf());
  // No tab has this id, so the open skins tab closes and the current tab becomes null.
  manager->OpenTab("gems");
  EXPECT_EQ(manager->currentTab.Get(), nullptr);
  EXPECT_FALSE(contents[0]->activeSelf() || contents[1]->activeSelf());

  // The loading cover follows the level load events.
  GameObject* cover = scene.Place("WaitUI/WaitUI");
  GameObject* main = cover->GetComponent<WaitUI>()->main.Get();
  EventDispatcher::Instance().Dispatch(EventKey::LOAD_LEVEL);
  EXPECT_FALSE(main->activeSelf());
  EventDispatcher::Instance().Dispatch(EventKey::LEVEL_LOADING);
  EXPECT_TRUE(main->activeSelf());
}

// The video panel starts its clip at once when the player is ready, else gives it one second and
// starts it anyway.
TEST(PlayVideoTest, PlaysAtOnceWhenReadyElseAfterOneSecond) {
  struct Case {
    // Also decides whether the picture is checked for a texture, as an empty clip has no frame to
    // show.
    int frames;          // frames of the authored clip (none: the player never gets ready)
    bool playingAtOnce;  // playing after the panel's first frame
    bool playingAt09;    // after 0.9 s
    bool playingAt11;    // after 1.1 s
  };
  const Case cases[] = {
      // frames atOnce at0.9s at1.1s
      {2, true, true, true},
      {0, false, false, true},
  };
  for (const Case& c : cases) {
    TestHarness harness(TestHarness::Options{.recordDraws = true});
    GameObject* go = GameObject::CreateUI("VideoPanel");
    // The panel gets its picture and player while inactive, so both are set by the time it starts.
    go->SetActive(false);
    auto* picture = go->AddComponent<UI::RawImage>();
    auto* player = go->AddComponent<VideoPlayer>();
    for (int i = 0; i < c.frames; ++i)
      player->clip.push_back(Image{2, 2, std::vector<uint32_t>(4, 0xff0000ffu + static_cast<uint32_t>(i))});
    auto* panel = go->AddComponent<PlayVideo>();
    panel->rawImage = picture;
    panel->videoPlayer = player;
    go->SetActive(true);
    harness.Step();
    EXPECT_EQ(player->isPlaying(), c.playingAtOnce) << c.frames;
    if (c.frames > 0) {
      EXPECT_NE(picture->texture(), 0u) << "the picture shows the clip's frame";
    }
    // The two waits add up: 0.9 s, then 0.2 s more makes 1.1 s, one check on each side of the
    // one-second limit.
    harness.StepSeconds(0.9);
    EXPECT_EQ(player->isPlaying(), c.playingAt09) << c.frames;
    harness.StepSeconds(0.2);
    EXPECT_EQ(player->isPlaying(), c.playingAt11) << c.frames;
    // The test never sets this target, so finding the picture here shows that the panel connected
    // the two, with or without a clip.
    EXPECT_EQ(player->targetTexture.Get(), picture) << c.frames;
  }
}

TEST_F(ScreensTest, TheScreenManagerOpensTheEndScreensByNameAndAsksForTheBanner) {
  Settings::SetCurrentLevel(3);
  GameObject* managers = GameObject::Create("Managers");
  auto* gm = managers->AddComponent<GameManager>();
  auto* ui = managers->AddComponent<UIManager>();
  gm->managers.emplace_back(ui);
  EXPECT_EQ(UIManager::TryInstance(), ui);

  // Empties the log so that the error list below holds only what Win adds.
  scene.harness.log().Clear();
  gm->Win();
  EXPECT_EQ(scene.stack->FrameCount(), 0);
  // The scene has no template under this name, so Win leaves the stack empty and logs the path it
  // looked for.
  EXPECT_EQ(scene.harness.log().Texts(LogLevel::Error), (std::vector<std::string>{"WinUI/WinUI not found!"}));

  // The banner is asked for about two seconds in: nothing is logged after 1.9 s, and both events
  // are there after 2.1 s.
  scene.harness.StepSeconds(1.9);
  EXPECT_TRUE(scene.Events().empty());
  scene.harness.StepSeconds(0.2);
  const std::vector<Event> events = scene.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "video_ads_started");
  EXPECT_EQ(events[0].parameters,
            nlohmann::json::parse(R"({"ad_type":"Banner","placement":"start_game","result":"start","connection":1})"));
  EXPECT_EQ(events[1].name, "video_ads_watch");
  // The banner's result is in lower case while the rewarded video's is Watched with a capital; the
  // tests hold both spellings.
  EXPECT_EQ(events[1].parameters["result"], "watched");
}

}  // namespace
