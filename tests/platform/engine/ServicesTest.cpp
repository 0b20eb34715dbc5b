// The main-thread dispatcher (fed from other threads, with delays), application services, and
// the component singletons with their log lines.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SingletonMono.h"
#include "support/TestHarness.h"

namespace {

// Engine services are driven here through static calls, and their effects appear once the
// fixture's harness steps frames. Queued actions, scene loads and deferred destruction wait for a
// Step, so most tests first set something up, then step, then look. The harness log is the second
// witness: a refused address, a missing singleton or a rejected copy is confirmed by its level and
// often its exact text. Registrations and overrides are static state, which is why some tests undo
// theirs at the end.
class ServicesTest : public ::testing::Test {
 protected:
  TestHarness h;
};

TEST_F(ServicesTest, DispatcherRunsWorkFromOtherThreadsOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  // Atomic because a misrouted action would increment it from a worker thread. The plain int below
  // relies on the behaviour under test: actions touch it on the main thread, after the workers are
  // joined.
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
  for (auto& w : workers) w.join();
  EXPECT_EQ(ran, 0) << "nothing runs before the next frame";
  h.Step();
  // 4 workers times 250 actions, drained in a single frame.
  EXPECT_EQ(ran, 1000);
  EXPECT_EQ(offMain, 0);
}

TEST_F(ServicesTest, DispatcherDelaysInGameTimeAndQueuesFromActionsForTheNextFrame) {
  std::vector<int64_t> frames;
  MainThreadDispatcher::Enqueue([&] { frames.push_back(Time::frameCount); }, 0.5f);
  MainThreadDispatcher::Enqueue([&] {
    frames.push_back(Time::frameCount);
    MainThreadDispatcher::Enqueue([&] { frames.push_back(Time::frameCount); });
  });
  // Frame 1 runs the immediate action, and what that action queues waits for frame 2 instead of
  // joining the same pass. The 0.5 s delay is 30 frames at 60 fps and lands on frame 31.
  h.Step(31);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 31}));
  EXPECT_NE(GameObject::Find("MainThreadDispatcher"), nullptr);
}

// Writes through the pointer after the wait, so the counter must outlive the routine.
Routine Revive(int* steps) {
  co_await WaitForSeconds{0.2f};
  ++*steps;
}

TEST_F(ServicesTest, DispatcherRoutinesSurviveSceneLoads) {
  h.engine().RegisterScene(0, "Main", [] { GameObject::Create("screen"); });
  h.engine().LoadSceneNow(0);
  int steps = 0;
  MainThreadDispatcher::Run(Revive(&steps));
  // Requested while the routine is still in its 0.2 s wait. Those 12 frames fit into the 13
  // stepped, so a routine lost with the old scene would leave the count at 0.
  SceneManager::LoadScene(0);
  h.Step(13);
  EXPECT_EQ(steps, 1);
}

TEST_F(ServicesTest, OpenUrlPassesWebAndStoreAddressesOnly) {
  Application::OpenURL("market://details?id=com.tessera.game");
  Application::OpenURL("https://example.org/privacy");
  Application::OpenURL("file:///etc/passwd");
  Application::OpenURL("javascript:alert(1)");
  EXPECT_EQ(h.engine().OpenedUrls(),
            (std::vector<std::string>{"market://details?id=com.tessera.game", "https://example.org/privacy"}));
  EXPECT_EQ(h.log().Count(LogLevel::Warning), 2u);
}

TEST_F(ServicesTest, ReachabilityFollowsTheSettingWhenSet) {
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // An empty optional removes the override. The result of the real check depends on the machine,
  // so it is discarded.
  Application::SetReachabilityOverride(std::nullopt);
  (void)Application::internetReachability();  // the real check answers without failing
}

namespace game {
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
  // A handle, not a raw pointer, because the object is destroyed inside the AddComponent call
  // below and the handle can still be tested afterwards.
  Handle<GameObject> second = GameObject::Create("Audio 2");
  second->AddComponent<game::SoundController>();
  EXPECT_FALSE(second) << "the second copy's object is destroyed at once";
  EXPECT_EQ(h.log().Texts(LogLevel::Warning),
            (std::vector<std::string>{"[MonoSingleton] Class game::SoundController is initialized multiple times"}));
  EXPECT_EQ(game::SoundController::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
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

  // The scene is empty, so nothing in it can supply a Hud after the load.
  h.engine().RegisterScene(0, "Main", [] {});
  Keeper* keeper = Keeper::Instance();
  SceneManager::LoadScene(0);
  h.Step();
  EXPECT_EQ(Keeper::Instance(), keeper) << "the Alive form survives a scene load";
  // Creating the first Hud already logged a warning; clearing makes the count below cover just the
  // replacement.
  h.log().Clear();
  EXPECT_NE(Hud::Instance(), nullptr) << "after the load a new one is made";
  EXPECT_EQ(h.log().Count(LogLevel::Warning), 1u);
}

TEST_F(ServicesTest, ResourcesSingletonComesFromItsTemplate) {
  // The path repeats the class name as folder and file, the same pattern the error for Missing
  // shows. The value 42 differs from the field's default of 0, which proves the instance came from
  // this template.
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
  Popup* again = Popup::Instance();
  // Compared with null and not with the old pointer, since a new object may reuse the freed
  // address.
  EXPECT_NE(again, nullptr);

  EXPECT_EQ(Missing::Instance(), nullptr);
  EXPECT_EQ(h.log().Texts(LogLevel::Error),
            (std::vector<std::string>{"[Missing] Wrong resources path: Prefabs/Missing/Missing!"}));
  Resources::UnregisterAll();
}

}  // namespace
