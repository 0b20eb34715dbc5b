// The main-thread dispatcher (fed from other threads, with delays), application services, and
// the component singletons with their log lines.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SingletonMono.h"
#include "support/TestHarness.h"

namespace {

// Drives engine services through their static calls and checks results by stepping frames and
// reading the captured log. Dispatcher tests queue work and then step, since queued actions wait
// for the next frame. Singleton tests declare small classes of each form, bring their components
// or assets into being and compare both the pointer answered and the exact log text. Arrange and
// LookupCase turn the same idea into a table, run with a new engine for each row. Templates and
// assets are registered through static calls, so the tests that add them unregister them before
// they end.
class ServicesTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the engine and its log start afresh; the
  // dispatcher test below relies on this when it expects frame numbers counted from 1.
  TestHarness h;
};

TEST_F(ServicesTest, DispatcherRunsWorkFromOtherThreadsOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  // Atomic because a misplaced action would raise it from a worker thread, while ran can be a
  // plain int as long as the actions run on one thread.
  std::atomic<int> offMain{0};
  int ran = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      for (int i = 0; i < 250; ++i) {
        MainThreadDispatcher::Enqueue([&] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          ++ran;
        });
      }
    });
  }
  // Joining first means the 4 x 250 actions are queued before the step, so a single frame must run
  // the full 1000. The actions hold references to this test's locals, which therefore have to
  // outlive that step.
  for (auto& w : workers) w.join();
  EXPECT_EQ(ran, 0) << "nothing runs before the next frame";
  h.Step();
  EXPECT_EQ(ran, 1000);
  EXPECT_EQ(offMain, 0);
}

TEST_F(ServicesTest, DispatcherDelaysInGameTimeAndQueuesFromActionsForTheNextFrame) {
  std::vector<int64_t> frames;
  // At 60 frames a second 0.5 s is 30 frames, and the action is expected 30 frames after the
  // undelayed one: frame 31 against frame 1.
  MainThreadDispatcher::Enqueue([&] { frames.push_back(Time::frameCount); }, 0.5f);
  MainThreadDispatcher::Enqueue([&] {
    frames.push_back(Time::frameCount);
    // Queued while frame 1 is working through its actions, so it belongs to frame 2. If the
    // dispatcher ran it in the same pass, an action that queues itself again would never let the
    // frame end.
    MainThreadDispatcher::Enqueue([&] { frames.push_back(Time::frameCount); });
  });
  h.Step(31);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 31}));
  EXPECT_NE(GameObject::Find("MainThreadDispatcher"), nullptr);
}

// The coroutine keeps the pointer across its wait, so the caller's counter must live until the
// routine has finished.
Routine Revive(int* steps) {
  co_await WaitForSeconds{0.2f};
  ++*steps;
}

TEST_F(ServicesTest, DispatcherRoutinesSurviveSceneLoads) {
  h.engine().RegisterScene(0, "Main", [] { GameObject::Create("screen"); });
  h.engine().LoadSceneNow(0);
  int steps = 0;
  MainThreadDispatcher::Run(Revive(&steps));
  // Requested while the routine is still waiting. The 0.2 s wait is 12 frames and the test steps
  // 13, so a routine owned by an object of the old scene would leave steps at 0.
  SceneManager::LoadScene(0);
  h.Step(13);
  EXPECT_EQ(steps, 1);
}

TEST_F(ServicesTest, OpenUrlPassesWebAndStoreAddressesOnly) {
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.tessera.game"));
  EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
  // Refused addresses must not reach the list of opened ones; each of the two refusals leaves one
  // warning instead.
  EXPECT_EQ(h.engine().OpenedUrls(),
            (std::vector<std::string>{"market://details?id=com.tessera.game", "https://example.org/privacy"}));
  EXPECT_EQ(h.log().Count(LogLevel::Warning), 2u);
}

TEST_F(ServicesTest, ReachabilityFollowsTheSettingWhenSet) {
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // An empty optional removes the override. The answer then depends on the machine running the
  // test, so it is not compared with anything.
  Application::SetReachabilityOverride(std::nullopt);
  (void)Application::internetReachability();  // the real check answers without failing
}

namespace game {
// Sits in a named namespace so that the expected log lines show the qualifier: the class is
// printed as game::SoundController, without the unnamed namespace around it.
class SoundController : public SingletonBind<SoundController> {
 public:
  int awakes = 0;

 protected:
  void OnAwake() override { ++awakes; }
};
}  // namespace game

class Hud : public SingletonFree<Hud> {};
class Keeper : public SingletonFreeAlive<Keeper> {};
class Popup : public SingletonResources<Popup> {
 public:
  int value = 0;
};
class Missing : public SingletonResources<Missing> {};

TEST_F(ServicesTest, BoundSingletonMustBeInTheSceneAndRejectsASecondCopy) {
  EXPECT_EQ(game::SoundController::Instance(), nullptr);
  EXPECT_EQ(h.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"[Singleton] Class game::SoundController must be added to scene before run!"}));

  auto* first = GameObject::Create("Audio")->AddComponent<game::SoundController>();
  // Held through a Handle because AddComponent destroys this object before it returns; the handle
  // then tests false, where a raw pointer would dangle.
  Handle<GameObject> second = GameObject::Create("Audio 2");
  second->AddComponent<game::SoundController>();
  EXPECT_FALSE(second) << "the second copy's object is destroyed at once";
  EXPECT_EQ(h.log().Texts(LogLevel::Warning),
            (std::vector<std::string>{"[MonoSingleton] Class game::SoundController is initialized multiple times"}));
  EXPECT_EQ(game::SoundController::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
  // Steps a frame so that any cleanup of the rejected copy has had its chance to run; it must not
  // clear the registration that belongs to the first one.
  h.Step();
  EXPECT_EQ(game::SoundController::Instance(), first) << "the rejected copy leaves the registration alone";
}

TEST_F(ServicesTest, FreeSingletonIsCreatedOnceNamedAfterItsClass) {
  Hud* hud = Hud::Instance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->gameObject->name, "Hud");
  EXPECT_EQ(Hud::Instance(), hud);
  EXPECT_EQ(h.log().Texts(LogLevel::Warning),
            (std::vector<std::string>{"[Singleton] Class Hud not found! Create empty instance"}));

  h.engine().RegisterScene(0, "Main", [] {});
  // Made in the same scene as the Hud above, so one load shows both behaviours: this object stays,
  // the Hud's goes.
  Keeper* keeper = Keeper::Instance();
  SceneManager::LoadScene(0);
  h.Step();
  EXPECT_EQ(Keeper::Instance(), keeper) << "the Alive form survives a scene load";
  // Drops the lines logged so far. The count below then proves that a new Hud was made, which a
  // non-null pointer alone would not show.
  h.log().Clear();
  EXPECT_NE(Hud::Instance(), nullptr) << "after the load a new one is made";
  EXPECT_EQ(h.log().Count(LogLevel::Warning), 1u);
}

TEST_F(ServicesTest, ResourcesSingletonComesFromItsTemplate) {
  // With no path of its own the class is looked up under its name used twice, here
  // Prefabs/Popup/Popup. The value 42 marks instances built by this function, since a plain Popup
  // holds 0.
  Resources::RegisterTemplate("Prefabs/Popup/Popup", [] {
    GameObject* root = GameObject::Create("Popup");
    root->AddComponent<Popup>()->value = 42;
    return root;
  });
  Popup* popup = Popup::Instance();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->value, 42);
  EXPECT_TRUE(popup->gameObject->activeInHierarchy());
  EXPECT_EQ(Popup::Instance(), popup);
  Object::Destroy(popup->gameObject);
  h.Step();
  // Checked for null and not against popup: that pointer is stale by now, and a new object may
  // well be given the same address.
  Popup* again = Popup::Instance();
  EXPECT_NE(again, nullptr);

  EXPECT_EQ(Missing::Instance(), nullptr);
  EXPECT_EQ(h.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"[Missing] Wrong resources path: Prefabs/Missing/Missing!"}));
  Resources::UnregisterAll();
}

class Counted final : public SingletonBind<Counted> {
 public:
  // Lets a lookup find the component on an inactive object, so registration can happen before
  // OnAwake has run. The two counters keep these events apart.
  static constexpr bool FindInactive = true;
  int registrations = 0;
  int awakes = 0;

 protected:
  void OnRegistered() override { ++registrations; }
  void OnAwake() override { ++awakes; }
};

TEST_F(ServicesTest, TheRegistrationHookRunsOnceWhetherALookupOrTheWakeUpComesFirst) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  // Adding to an inactive object does not wake the component, so the lookup on the next line is
  // what registers it.
  auto* counted = hidden->AddComponent<Counted>();
  ASSERT_EQ(Counted::TryInstance(), counted) << "found on its hidden object before it woke";
  EXPECT_EQ(counted->registrations, 1);
  hidden->SetActive(true);
  EXPECT_EQ(counted->awakes, 1);
  EXPECT_EQ(counted->registrations, 1) << "its wake-up finds it registered";

  // Destroyed at once and not at the end of a frame, because a first instance still registered
  // would make the next component a rejected second copy.
  Object::DestroyImmediate(hidden);
  auto* alone = GameObject::Create("Counted")->AddComponent<Counted>();
  EXPECT_EQ(Counted::TryInstance(), alone);
  EXPECT_EQ(alone->registrations, 1) << "registered at its wake-up, not again by the lookup";
}

// One class per form and setting for the lookup table, so that no case sees another's registration.
class BoundPanel final : public SingletonBind<BoundPanel> {};
class HiddenPanel final : public SingletonBind<HiddenPanel> {
 public:
  // The one difference from BoundPanel, whose lookup passes over a component on an inactive object
  // and answers null.
  static constexpr bool FindInactive = true;
};
class FreePanel final : public SingletonFree<FreePanel> {};
class QuietPanel final : public SingletonFree<QuietPanel> {
 public:
  // Marks creation by lookup as expected: Instance still makes the object, but without the warning
  // that FreePanel logs.
  static constexpr bool CreatedOnDemand = true;
};
class TemplatePanel final : public SingletonResources<TemplatePanel> {};
class NamedPanel final : public SingletonResources<NamedPanel> {
 public:
  // Replaces the path built from the class name, both in the search and in the error text.
  static constexpr std::string_view TemplatePath = "Panels/Named";
};
class LinedPanel final : public SingletonResources<LinedPanel> {
 public:
  // Replaces the whole error line, including the bracketed class name; it is still logged at each
  // failed Instance call.
  static constexpr std::string_view MissingLine = "LinedPanel: no panel, so none shows";
};
struct TableAsset final : SingletonAsset<TableAsset> {
  static constexpr const char* AssetName = "TableAsset";
  // With its own line an asset reports its absence once per engine, however often it is asked for.
  // PlainAsset has none and gets the resources' warning at each ask.
  static constexpr std::string_view MissingLine = "TableAsset: the asset is missing";
  int looks = 0;
  void OnLookup() { ++looks; }
};
struct PlainAsset final : SingletonAsset<PlainAsset> {
  static constexpr const char* AssetName = "PlainAsset";
};

enum class Given { Present, Absent, Destroyed, Inactive, Stored };

// Puts the class's component into the scene as the case says (Stored: as a template or an asset
// of the resources only).
template <class T>
void Arrange(Given given) {
  if constexpr (std::is_base_of_v<Component, T>) {
    if constexpr (requires { T::TemplatePath; }) {
      if (given == Given::Stored) {
        const std::string name = singleton_detail::ClassName<T>();
        // An empty path means the default one: TemplatePanel gives
        // Prefabs/TemplatePanel/TemplatePanel, while NamedPanel gives Panels/Named.
        const std::string path =
            T::TemplatePath.empty() ? "Prefabs/" + name + "/" + name : std::string(T::TemplatePath);
        // The component sits below the template's root, as a screen's does.
        Resources::RegisterTemplate(path, [] {
          GameObject* root = GameObject::Create("Root");
          GameObject::Create("Child", root->transform)->AddComponent<T>();
          return root;
        });
        return;
      }
    }
    if (given == Given::Absent) return;
    GameObject* go = GameObject::Create("Holder");
    // Must come before AddComponent: on an active object the component would wake and register
    // itself, and the lookup would find it without searching.
    if (given == Given::Inactive) go->SetActive(false);
    go->AddComponent<T>();
    // The component has already woken and registered here, so this case checks that a lookup does
    // not answer with a destroyed instance.
    if (given == Given::Destroyed) Object::DestroyImmediate(go);
  } else {
    if (given != Given::Absent) Resources::RegisterAsset<T>(T::AssetName, [] { return std::make_shared<T>(); });
  }
}

struct LookupCase {
  const char* name;
  std::function<void(Given)> arrange;
  Given given;
  std::function<const void*()> lookup;  // asked twice: the second answer must be the first
  bool answers;                         // a non-null answer
  std::vector<std::string> lines;       // warnings ("W ...") and errors ("E ...") of both asks
};

// Uses no fixture, because each row needs its own engine. Failures that are reported at each ask
// list their line twice, while a created instance lists it once, as the second ask finds what the
// first one made.
TEST(SingletonLookupTest, EveryFormAnswersAndLogsAsTheTableSays) {
  const std::string bindError = "E [Singleton] Class BoundPanel must be added to scene before run!";
  const std::vector<LookupCase> cases = {
      // name, arrange, given, lookup, answers, lines
      {"bound, in the scene", Arrange<BoundPanel>, Given::Present, BoundPanel::Instance, true, {}},
      {"bound, in the scene, silent", Arrange<BoundPanel>, Given::Present, BoundPanel::TryInstance, true, {}},
      {"bound, absent", Arrange<BoundPanel>, Given::Absent, BoundPanel::Instance, false, {bindError, bindError}},
      {"bound, absent, silent", Arrange<BoundPanel>, Given::Absent, BoundPanel::TryInstance, false, {}},
      {"bound, destroyed", Arrange<BoundPanel>, Given::Destroyed, BoundPanel::Instance, false, {bindError, bindError}},
      {"bound, destroyed, silent", Arrange<BoundPanel>, Given::Destroyed, BoundPanel::TryInstance, false, {}},
      {"bound, only on a hidden object", Arrange<BoundPanel>, Given::Inactive, BoundPanel::TryInstance, false, {}},
      {"bound, hidden, found there", Arrange<HiddenPanel>, Given::Inactive, HiddenPanel::TryInstance, true, {}},
      {"free, absent: made once",
       Arrange<FreePanel>,
       Given::Absent,
       FreePanel::Instance,
       true,
       {"W [Singleton] Class FreePanel not found! Create empty instance"}},
      {"free, absent, silent: none made", Arrange<FreePanel>, Given::Absent, FreePanel::TryInstance, false, {}},
      {"free, destroyed: made again",
       Arrange<FreePanel>,
       Given::Destroyed,
       FreePanel::Instance,
       true,
       {"W [Singleton] Class FreePanel not found! Create empty instance"}},
      {"free, made on demand: quietly", Arrange<QuietPanel>, Given::Absent, QuietPanel::Instance, true, {}},
      {"resources, from its template", Arrange<TemplatePanel>, Given::Stored, TemplatePanel::Instance, true, {}},
      {"resources, template, silent: none made",
       Arrange<TemplatePanel>,
       Given::Stored,
       TemplatePanel::TryInstance,
       false,
       {}},
      {"resources, no template",
       Arrange<TemplatePanel>,
       Given::Absent,
       TemplatePanel::Instance,
       false,
       {"E [TemplatePanel] Wrong resources path: Prefabs/TemplatePanel/TemplatePanel!",
        "E [TemplatePanel] Wrong resources path: Prefabs/TemplatePanel/TemplatePanel!"}},
      {"resources, in the scene", Arrange<TemplatePanel>, Given::Present, TemplatePanel::Instance, true, {}},
      {"resources, its own path", Arrange<NamedPanel>, Given::Stored, NamedPanel::Instance, true, {}},
      {"resources, its own path missing",
       Arrange<NamedPanel>,
       Given::Absent,
       NamedPanel::Instance,
       false,
       {"E [NamedPanel] Wrong resources path: Panels/Named!", "E [NamedPanel] Wrong resources path: Panels/Named!"}},
      {"resources, missing, its own line",
       Arrange<LinedPanel>,
       Given::Absent,
       LinedPanel::Instance,
       false,
       {"E LinedPanel: no panel, so none shows", "E LinedPanel: no panel, so none shows"}},
      {"asset, registered", Arrange<TableAsset>, Given::Stored, TableAsset::Instance, true, {}},
      {"asset, missing: its line once an engine",
       Arrange<TableAsset>,
       Given::Absent,
       TableAsset::Instance,
       false,
       {"E TableAsset: the asset is missing"}},
      {"asset, missing, silent", Arrange<TableAsset>, Given::Absent, TableAsset::TryInstance, false, {}},
      {"asset without a line of its own: the resources' warning",
       Arrange<PlainAsset>,
       Given::Absent,
       PlainAsset::Instance,
       false,
       {"W Resources: no asset named \"PlainAsset\"", "W Resources: no asset named \"PlainAsset\""}},
      {"asset without a line, silent", Arrange<PlainAsset>, Given::Absent, PlainAsset::TryInstance, false, {}},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before arrange, which needs a running engine, and gone at the end of the row
    // together with its scene objects.
    TestHarness engine;
    c.arrange(c.given);
    // Leaves just the lines of the two lookups, without anything logged while the scene was being
    // arranged.
    engine.log().Clear();
    const void* first = c.lookup();
    const void* second = c.lookup();
    EXPECT_EQ(first != nullptr, c.answers);
    EXPECT_EQ(second, first);
    std::vector<std::string> lines;
    for (const ScopedLogCapture::Line& line : engine.log().Lines()) {
      if (line.level == LogLevel::Warning) lines.push_back("W " + line.text);
      if (line.level == LogLevel::Error) lines.push_back("E " + line.text);
    }
    EXPECT_EQ(lines, c.lines);
    // Needed between rows: TemplatePanel and TableAsset are each stored in one row and expected to
    // be missing in a later one.
    Resources::UnregisterAll();
  }
}

TEST_F(ServicesTest, AnAssetSingletonsLookupHookRunsAtEveryLook) {
  Resources::RegisterAsset<TableAsset>(TableAsset::AssetName, [] { return std::make_shared<TableAsset>(); });
  TableAsset* asset = TableAsset::Instance();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(TableAsset::TryInstance(), asset);
  // Instance and TryInstance each count one look, so the hook runs even when the asset is already
  // loaded.
  EXPECT_EQ(asset->looks, 2) << "the calendar rolls over on a silent look as on a logging one";
  Resources::UnregisterAll();
}

}  // namespace
