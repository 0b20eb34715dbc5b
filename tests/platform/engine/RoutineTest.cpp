// Routines: how many frames each wait takes, scaled and real time, nesting, and stopping with
// the owner or by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "support/TestHarness.h"

namespace {

using Calls = std::vector<std::string>;

struct Host : Component {};

// Appends "<label>@<frame>" when each wait ends.
Routine Timeline(std::vector<std::string>* out, std::string label, int kind, float amount) {
  out->push_back(label + ">" + std::to_string(Time::frameCount));
  switch (kind) {
    case 0:
      co_await WaitForSeconds{amount};
      break;
    case 1:
      co_await WaitForSecondsRealtime{amount};
      break;
    case 2:
      co_await WaitFrames{static_cast<int>(amount)};
      break;
    case 3:
      co_yield nullptr;
      break;
    default:
      co_await WaitForEndOfFrame{};
      break;
  }
  out->push_back(label + "@" + std::to_string(Time::frameCount));
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::calls.clear();
    host = GameObject::Create("host")->AddComponent<Host>();
    h.Step();  // frame 1 done: routines below start during frame 2's setup
  }
  TestHarness h;
  Host* host = nullptr;
  std::vector<std::string> out;
};

TEST_F(RoutineTest, WaitsLastWholeFrames) {
  //   kind  amount  label   resumes in frame (started between frames 1 and 2)
  struct Row {
    int kind;
    float amount;
    const char* label;
    int frame;
  };
  const Row rows[] = {
      {0, 0.5f, "half", 31},     // 0.5 s at 60 fps: 30 frames after frame 1
      {0, 0.0f, "zero", 2},      // a zero wait still yields to the next frame
      {0, 1.0f / 60, "one", 2},  // one frame's worth
      {1, 0.25f, "real", 16},   {2, 3, "frames3", 4}, {3, 0, "null", 2},
  };
  for (const Row& r : rows) host->StartCoroutine(Timeline(&out, r.label, r.kind, r.amount));
  h.Step(40);
  for (const Row& r : rows) {
    const std::string want = std::string(r.label) + "@" + std::to_string(r.frame);
    EXPECT_NE(std::find(out.begin(), out.end(), want), out.end()) << want;
  }
}

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroAndRealOnesDoNot) {
  Time::timeScale = 0;
  host->StartCoroutine(Timeline(&out, "scaled", 0, 0.1f));
  host->StartCoroutine(Timeline(&out, "real", 1, 0.1f));
  h.Step(30);
  EXPECT_EQ(out, (Calls{"scaled>1", "real>1", "real@7"}));
  Time::timeScale = 2;
  h.Step(3);
  EXPECT_EQ(out.back(), "scaled@34");  // 0.1 s at double speed: 3 frames
}

Routine Inner(std::vector<std::string>* out) {
  out->push_back("inner");
  co_await WaitFrames{2};
  out->push_back("inner done " + std::to_string(Time::frameCount));
}
Routine Outer(std::vector<std::string>* out, bool* flag) {
  co_await Inner(out);
  out->push_back("outer " + std::to_string(Time::frameCount));
  co_await WaitUntil{[flag] { return *flag; }};
  out->push_back("until " + std::to_string(Time::frameCount));
  co_await WaitWhile{[flag] { return *flag; }};
  out->push_back("while " + std::to_string(Time::frameCount));
}

TEST_F(RoutineTest, NestedRoutinesAndConditions) {
  bool flag = false;
  host->StartCoroutine(Outer(&out, &flag));
  h.Step(5);
  flag = true;
  h.Step();
  flag = false;
  h.Step();
  EXPECT_EQ(out, (Calls{"inner", "inner done 3", "outer 3", "until 7", "while 8"}));
}

struct Phases : Component {
  std::vector<std::string>* out = nullptr;
  void LateUpdate() override { out->push_back("late"); }
};

Routine EndOfFrame(std::vector<std::string>* out) {
  co_await WaitForEndOfFrame{};
  out->push_back("end of frame");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
  auto* p = host->gameObject->AddComponent<Phases>();
  p->out = &out;
  h.Step();  // Start
  out.clear();
  host->StartCoroutine(EndOfFrame(&out));
  h.Step();
  EXPECT_EQ(out, (Calls{"late", "end of frame"}));
}

Routine Forever(std::vector<std::string>* out) {
  for (;;) {
    co_yield nullptr;
    out->push_back("tick");
  }
}

TEST_F(RoutineTest, StoppedWithTheirOwner) {
  GameObject* a = GameObject::Create("a");
  Recorder* r = a->AddComponent<Recorder>();
  Coroutine running = r->StartCoroutine(Forever(&out));
  h.Step(2);
  EXPECT_TRUE(running.Running());
  a->SetActive(false);
  EXPECT_FALSE(running.Running()) << "disabling the owner stops its routines at once";
  a->SetActive(true);
  h.Step(2);
  EXPECT_EQ(out, (Calls{"tick", "tick"})) << "and re-enabling does not restart them";

  Coroutine again = r->StartCoroutine(Forever(&out));
  Object::Destroy(a);
  h.Step();
  EXPECT_FALSE(again.Running());
  const size_t ticks = out.size();
  h.Step(3);
  EXPECT_EQ(out.size(), ticks);
}

TEST_F(RoutineTest, StopByHandleOrAll) {
  Coroutine one = host->StartCoroutine(Forever(&out));
  Coroutine two = host->StartCoroutine(Forever(&out));
  host->StopCoroutine(one);
  h.Step();
  EXPECT_EQ(out.size(), 1u);
  EXPECT_TRUE(two.Running());
  host->StopAllCoroutines();
  h.Step();
  EXPECT_EQ(out.size(), 1u);
  EXPECT_FALSE(two.Running());
}

TEST_F(RoutineTest, ARoutineOnALongLivedComponentOutlivesTheCaller) {
  GameObject* screen = GameObject::Create("screen");
  auto* caller = screen->AddComponent<Host>();
  (void)caller;
  host->StartCoroutine(Timeline(&out, "revive", 0, 0.5f));
  Object::Destroy(screen);
  h.Step(31);
  EXPECT_EQ(out.back(), "revive@31");
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentLogsAndRunsNothing) {
  host->gameObject->SetActive(false);
  h.log().Clear();
  Coroutine c = host->StartCoroutine(Forever(&out));
  EXPECT_FALSE(c.Running());
  EXPECT_EQ(h.log().Count(LogLevel::Error), 1u);
  h.Step(2);
  EXPECT_TRUE(out.empty());
}

}  // namespace
