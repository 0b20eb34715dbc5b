// When the loop may sleep: a settled scene waits for input, anything that moves keeps frames
// coming, timed waits and wake-up requests set the sleep to their time, and the frame after a
// sleep gets the time slept.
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

TEST_F(IdleTest, ASettledSceneSleepsUntilInputAndADrawIsNotFollowedByMoreFrames) {
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput);
  EXPECT_EQ(h.engine().AwakeReason(), "");
  const int draws = h.engine().DrawCount();
  h.Step();
  EXPECT_EQ(h.engine().DrawCount(), draws) << "a settled frame draws nothing";

  Engine::visualDirty = true;  // something changed the picture
  h.Step();
  EXPECT_EQ(h.engine().DrawCount(), draws + 1);
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput) << "the frame that drew is the last one";

  // A change after the draw (a delayed destroy runs at the frame's end) is drawn by the next
  // frame, not after a sleep.
  const Handle<GameObject> doomed(GameObject::Create("doomed"));
  h.Step();
  Object::Destroy(doomed.Get(), 0.1f);
  while (doomed.Get() != nullptr) h.Step();
  EXPECT_EQ(Idle(), 0);
  h.Step();
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput);
}

// A flag raised after its reader's Update ran is read in the next frame, which it asks for.
struct LateReader : Component {
  bool raised = false;
  int seen = 0;
  void Update() override {
    if (raised) ++seen;
    raised = false;
  }
};
struct LateRaiser : Component {
  LateReader* reader = nullptr;
  bool raise = false;
  void Update() override {
    if (!raise) return;
    raise = false;
    reader->raised = true;
    Engine::Current().RequestFrame();
  }
};

TEST_F(IdleTest, AQuitAskedForIsNotSleptOn) {
  // A settled window that is asked to quit (its close, SIGTERM) ends at the loop's next look;
  // a sleep until input first held the quit until something else woke the loop.
  ASSERT_DOUBLE_EQ(Idle(), Engine::UntilInput);
  h.engine().RequestQuit();
  EXPECT_DOUBLE_EQ(Idle(), 0.0);
  EXPECT_EQ(h.engine().AwakeReason(), "the game is quitting");
}

TEST_F(IdleTest, AFrameAskedForComesNextAndThenTheLoopSleeps) {
  auto* reader = GameObject::Create("reader")->AddComponent<LateReader>();
  auto* raiser = GameObject::Create("raiser")->AddComponent<LateRaiser>();
  raiser->reader = reader;
  h.Step(2);
  ASSERT_DOUBLE_EQ(Idle(), Engine::UntilInput);
  raiser->raise = true;
  h.Step();
  EXPECT_EQ(Idle(), 0);
  EXPECT_EQ(h.engine().AwakeReason(), "a frame was asked for");
  h.Step();
  EXPECT_EQ(reader->seen, 1);
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput);
  // Asked for between frames (a test, the loop), it is the next frame too.
  h.engine().RequestFrame();
  EXPECT_EQ(Idle(), 0);
  h.Step();
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput);
}

TEST_F(IdleTest, TheFrameAfterASleepGetsTheTimeSleptAndAStallIsCapped) {
  // what                                 wake request ahead (none: -1)  real seconds  game seconds
  struct Case {
    const char* what;
    double wakeIn;  // a wake request this far ahead; negative: none (sleep until input)
    double real;
    double expected;
  };
  const double cap = Time::maximumDeltaTime;
  const Case cases[] = {
      {"woken by its deadline", 0.9, 0.9, 0.9},
      {"woken early by an event", 0.9, 0.2, 0.2},
      {"stalled past its deadline", 0.9, 5, 0.9 + cap},
      {"woken by input after a sleep with no deadline", -1, 5, cap},
      {"a short frame", -1, 0.02, 0.02},
  };
  for (const Case& c : cases) {
    h.StepOnce(1);  // past the last case's wake request
    h.Step(2);
    ASSERT_DOUBLE_EQ(Idle(), Engine::UntilInput);
    // Asked for before the frame after which the loop sleeps, so that far ahead of that frame.
    if (c.wakeIn >= 0) h.engine().WakeAt(Time::unscaledTime + h.frameSeconds + c.wakeIn);
    h.Step();  // the frame after which the loop sleeps
    h.StepOnce(c.real);
    EXPECT_NEAR(Time::deltaTime, c.expected, 2e-6) << c.what;
  }
}

TEST_F(IdleTest, TweensRoutinesAndFingersKeepFramesComing) {
  float value = 0;
  DOVirtual::Float(0, 1, 0.5f, [&](float v) { value = v; });
  h.Step(3);
  EXPECT_EQ(Idle(), 0) << "a tween plays";
  h.StepSeconds(0.6);
  h.Step(2);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput) << "and once it ends the loop sleeps";

  Coroutine waiting = host->StartCoroutine(WaitForever());
  h.Step(3);
  EXPECT_EQ(Idle(), 0) << "a condition is checked every frame";
  host->StopCoroutine(waiting);
  h.Step(2);
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput);

  // A sleeping condition keeps nothing awake, is looked at in every frame that runs, and its
  // routine goes on in the first frame in which it holds.
  bool open = true;
  bool resumed = false;
  host->StartCoroutine([](bool& screenOpen, bool& done) -> Routine {
    co_await SleepUntil{[&screenOpen] { return !screenOpen; }};
    done = true;
  }(open, resumed));
  h.Step(3);
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput) << "the loop may sleep while the condition waits";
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
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput);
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
       Engine::UntilInput},
      {"real seconds", [](IdleTest& t) { t.host->StartCoroutine(WaitRealSeconds(0.12f)); }, 0.12},
      {"a delayed destroy", [](IdleTest&) { Object::Destroy(GameObject::Create("doomed"), 0.2f); }, 0.2},
      {"a wake request", [](IdleTest& t) { t.h.engine().WakeAt(Time::unscaledTime + 0.07); }, 0.07},
      {"a wake request far ahead", [](IdleTest& t) { t.h.engine().WakeAt(Time::unscaledTime + 50); }, 50},
  };
  for (const Case& c : cases) {
    Time::timeScale = 1;
    h.Step(20);
    c.start(*this);
    const double startedAt = Time::unscaledTime;
    h.Step(3);
    const double passed = c.expected < Engine::UntilInput ? Time::unscaledTime - startedAt : 0;
    EXPECT_NEAR(Idle(), c.expected - passed, 1e-4) << c.what;
  }
  Time::timeScale = 1;
  h.engine().WakeAt(Time::unscaledTime + 0.05);
  h.StepSeconds(0.1);
  h.Step(2);
  EXPECT_DOUBLE_EQ(Idle(), Engine::UntilInput) << "a wake request is forgotten once its time has come";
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
