// When the loop may sleep: a settled scene waits up to the longest sleep, anything that moves
// keeps frames coming, and timed waits and wake-up requests shorten the sleep to their time.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "support/TestHarness.h"

namespace {

struct Host : Component {};

Routine WaitSeconds(float seconds) { co_await WaitForSeconds{seconds}; }
Routine WaitRealSeconds(float seconds) { co_await WaitForSecondsRealtime{seconds}; }
Routine WaitForever() {
  co_await WaitUntil{[] { return false; }};
}

class IdleTest : public ::testing::Test {
 public:
  IdleTest() : h(Options()) {
    host = GameObject::Create("host")->AddComponent<Host>();
    h.Step(3);
  }
  static TestHarness::Options Options() {
    TestHarness::Options o;
    o.recordDraws = true;
    return o;
  }
  double Idle() { return h.engine().IdleSeconds(); }
  TestHarness h;
  Host* host = nullptr;
};

TEST_F(IdleTest, ASettledSceneSleepsAndAChangeWakesItForTwoQuietFrames) {
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds);
  const int draws = h.engine().DrawCount();
  h.Step();
  EXPECT_EQ(h.engine().DrawCount(), draws) << "a settled frame draws nothing";

  Engine::visualDirty = true;  // something changed the picture
  h.Step();
  EXPECT_EQ(h.engine().DrawCount(), draws + 1);
  EXPECT_EQ(Idle(), 0) << "the frame after a draw may start something";
  h.Step();
  EXPECT_EQ(Idle(), 0);
  h.Step();
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds);

  // A change after the draw of a quiet frame (a delayed destroy runs at the frame's end) is drawn
  // by the next frame, not after a sleep.
  const Handle<GameObject> doomed(GameObject::Create("doomed"));
  h.Step(3);
  Object::Destroy(doomed.Get(), 0.1f);
  while (doomed.Get() != nullptr) h.Step();
  EXPECT_EQ(Idle(), 0);
  h.Step(3);
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds);
}

TEST_F(IdleTest, TweensRoutinesAndFingersKeepFramesComing) {
  float value = 0;
  DOVirtual::Float(0, 1, 0.5f, [&](float v) { value = v; });
  h.Step(3);
  EXPECT_EQ(Idle(), 0) << "a tween plays";
  h.StepSeconds(0.6);
  h.Step(2);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds) << "and once it ends the loop sleeps";

  Coroutine waiting = host->StartCoroutine(WaitForever());
  h.Step(3);
  EXPECT_EQ(Idle(), 0) << "a condition is checked every frame";
  host->StopCoroutine(waiting);
  h.Step(2);
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds);

  // A sleeping condition keeps nothing awake, is looked at in every frame that runs, and its
  // routine goes on in the first frame in which it holds.
  bool open = true;
  bool resumed = false;
  host->StartCoroutine([](bool& screenOpen, bool& done) -> Routine {
    co_await SleepUntil{[&screenOpen] { return !screenOpen; }};
    done = true;
  }(open, resumed));
  h.Step(3);
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds) << "the loop may sleep while the condition waits";
  EXPECT_EQ(h.engine().AwakeReason(), "");
  open = false;
  EXPECT_FALSE(resumed);
  h.Step();
  EXPECT_TRUE(resumed) << "the first frame that runs sees it";

  h.Press({100, 100});
  h.Step(3);
  EXPECT_EQ(Idle(), 0) << "a finger is down";
  h.Release({100, 100});
  h.Step(3);
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds);
}

TEST_F(IdleTest, TimedWaitsAndWakeRequestsShortenTheSleep) {
  // what                      start the wait                                         expected sleep
  struct Case {
    const char* what;
    std::function<void(IdleTest&)> start;
    double expected;
  };
  const Case cases[] = {
      {"game seconds", [](IdleTest& t) { t.host->StartCoroutine(WaitSeconds(0.1f)); }, 0.1},
      {"game seconds at half speed",
       [](IdleTest& t) {
         Time::timeScale = 0.5f;
         t.host->StartCoroutine(WaitSeconds(0.05f));
       },
       0.1},
      {"game seconds, time stopped",
       [](IdleTest& t) {
         Time::timeScale = 0;
         t.host->StartCoroutine(WaitSeconds(0.05f));
       },
       Engine::MaxIdleSeconds},
      {"real seconds", [](IdleTest& t) { t.host->StartCoroutine(WaitRealSeconds(0.12f)); }, 0.12},
      {"a delayed destroy", [](IdleTest&) { Object::Destroy(GameObject::Create("doomed"), 0.2f); }, 0.2},
      {"a wake request", [](IdleTest& t) { t.h.engine().WakeAt(Time::unscaledTime + 0.07); }, 0.07},
      {"a wake request past the longest sleep", [](IdleTest& t) { t.h.engine().WakeAt(Time::unscaledTime + 5); },
       Engine::MaxIdleSeconds},
  };
  for (const Case& c : cases) {
    Time::timeScale = 1;
    h.Step(20);
    c.start(*this);
    const double startedAt = Time::unscaledTime;
    h.Step(3);
    const double passed = (Time::unscaledTime - startedAt) * (c.expected < Engine::MaxIdleSeconds ? 1 : 0);
    EXPECT_NEAR(Idle(), c.expected - passed, 1e-4) << c.what;
  }
  Time::timeScale = 1;
  h.engine().WakeAt(Time::unscaledTime + 0.05);
  h.StepSeconds(0.1);
  h.Step(2);
  EXPECT_DOUBLE_EQ(Idle(), Engine::MaxIdleSeconds) << "a wake request is forgotten once its time has come";
}

std::atomic<int> wakes{0};

TEST_F(IdleTest, WorkQueuedFromAnotherThreadWakesTheLoopForTheNextFrame) {
  MainThreadDispatcher::SetWaker([] { ++wakes; });
  bool ran = false;
  std::thread([&] { MainThreadDispatcher::Enqueue([&] { ran = true; }); }).join();
  EXPECT_EQ(wakes.load(), 1) << "the sleeping loop is woken";
  EXPECT_EQ(Idle(), 0) << "and the queued work runs in the next frame";
  h.Step();
  EXPECT_TRUE(ran);
  MainThreadDispatcher::SetWaker(nullptr);
}

}  // namespace
