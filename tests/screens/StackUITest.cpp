// The screen stack on the engine: the order of show, pause, dismiss and resume calls, dismissal
// of the current screen, a missing template, and screens that close out of turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "screen_stack/StackUI.h"
#include "support/TestHarness.h"

namespace {

std::vector<std::string> calls;  // what the probes heard, in order

// A screen that writes its calls as "<id> <call>"; its id comes with the Show data.
class ProbeFrame : public MonoFrame {
 public:
  static constexpr const char* ClassName = "ProbeFrame";
  int id = 0;

  void Show(const Payload& data) override {
    id = std::any_cast<int>(data);
    calls.push_back(std::to_string(id) + " show");
    MonoFrame::Show(data);
  }
  void Dismiss() override {
    calls.push_back(std::to_string(id) + " dismiss");
    MonoFrame::Dismiss();
  }
  void Pause() override { calls.push_back(std::to_string(id) + " pause"); }
  void Resume() override { calls.push_back(std::to_string(id) + " resume"); }
};

class OtherFrame : public MonoFrame {
 public:
  static constexpr const char* ClassName = "OtherFrame";
};

class StackUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    Resources::UnregisterAll();
    Resources::RegisterTemplate("ProbeFrame/ProbeFrame", [] {
      GameObject* root = GameObject::CreateUI("ProbeFrame");
      root->AddComponent<ProbeFrame>();
      return root;
    });
    Resources::RegisterTemplate("OtherFrame/OtherFrame", [] {
      GameObject* root = GameObject::CreateUI("OtherFrame");
      root->AddComponent<OtherFrame>();
      return root;
    });
    stack = GameObject::CreateUI("Screens")->AddComponent<StackUI>();
  }
  void TearDown() override { Resources::UnregisterAll(); }

  ProbeFrame* Open(int id, bool dismissCurrent = false) { return stack->Show<ProbeFrame>(id, dismissCurrent, true); }

  TestHarness harness;
  StackUI* stack = nullptr;
};

TEST_F(StackUITest, ScreensPileUpAndEachClosedOneUncoversTheOneBelow) {
  EXPECT_EQ(StackUI::TryInstance(), stack);
  ProbeFrame* first = Open(1);
  ProbeFrame* second = nullptr;
  stack->Show<ProbeFrame>(second, 2, false, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(stack->FrameCount(), 2) << "asked-for screens count at once: they stop the clock";
  EXPECT_TRUE(calls.empty()) << "nothing shows before the apply point";
  EXPECT_EQ(stack->Current(), nullptr);
  harness.Step();
  EXPECT_EQ(stack->FrameCount(), 2);
  EXPECT_EQ(stack->Current(), second);
  EXPECT_EQ(second->Listener(), stack);
  EXPECT_EQ(second->transform->parent(), stack->transform) << "screens live under the stack";

  second->OnCloseButtonClicked();
  EXPECT_EQ(stack->FrameCount(), 1) << "a screen that has gone is off the stack at once";
  EXPECT_EQ(stack->Current(), first);
  EXPECT_EQ(second->Listener(), nullptr);
  Handle<ProbeFrame> closed(second);
  EXPECT_TRUE(closed) << "its object lingers to the end of the frame";
  harness.Step();
  EXPECT_FALSE(closed);

  stack->Pop();
  harness.Step();
  EXPECT_EQ(stack->FrameCount(), 0);
  EXPECT_EQ(stack->Current(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"1 show", "1 pause", "2 show", "2 dismiss", "1 resume", "1 dismiss"}));

  calls.clear();
  stack->Pop();  // empty: nothing
  harness.Step();
  EXPECT_TRUE(calls.empty());
}

TEST_F(StackUITest, ChangesAskedForInOneFrameApplyInTheOrderAsked) {
  //  asked in one frame              calls at the apply point                  screens after
  const struct {
    std::vector<std::string> asks;  // "open N", "open N over" (dismissing the top), "pop"
    std::vector<std::string> calls;
    int count;
  } rows[] = {
      {{"open 1", "open 2"}, {"1 show", "2 pause", "2 show"}, 2},
      {{"open 1", "pop"}, {"1 show", "1 dismiss"}, 0},
      {{"open 1", "open 2 over"}, {"1 show", "1 dismiss", "2 show"}, 1},
      {{"pop", "open 1"}, {"1 show"}, 1},
  };
  for (const auto& row : rows) {
    stack->DismissAllFrames();
    harness.Step();
    calls.clear();
    for (const std::string& ask : row.asks) {
      if (ask == "pop") {
        stack->Pop();
      } else {
        Open(ask[5] - '0', ask.ends_with("over"));
      }
    }
    harness.Step();
    // "2 pause" above is the probe's name for whatever screen is on top: the first one.
    std::vector<std::string> expected = row.calls;
    for (std::string& c : expected)
      if (c == "2 pause") c = "1 pause";
    EXPECT_EQ(calls, expected) << row.asks.size() << " asks, first " << row.asks[0];
    harness.Step();
    EXPECT_EQ(stack->FrameCount(), row.count) << row.asks[0];
  }
}

TEST_F(StackUITest, DismissingTheCurrentScreenReplacesItWithoutCallbacks) {
  const Handle<ProbeFrame> first(Open(1));
  harness.Step();
  Open(2, /*dismissCurrent=*/true);
  harness.Step();
  EXPECT_EQ(stack->FrameCount(), 1);
  EXPECT_FALSE(first) << "the replaced screen is gone";
  EXPECT_EQ(calls, (std::vector<std::string>{"1 show", "1 dismiss", "2 show"})) << "no pause, no resume";

  Open(3);
  Open(4);
  harness.Step();
  calls.clear();
  stack->DismissAllFrames();
  EXPECT_EQ(stack->FrameCount(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"4 dismiss", "3 dismiss", "2 dismiss"})) << "top first, nobody resumed";
}

TEST_F(StackUITest, AMissingTemplateLogsOneLineAndOpensNothing) {
  Open(1);
  harness.Step();
  harness.log().Clear();
  MonoFrame* pause = stack->Show("PauseUI", {}, false, true);
  harness.Step();
  EXPECT_EQ(pause, nullptr);
  EXPECT_EQ(stack->FrameCount(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"1 show"})) << "the current screen is not even paused";
  const auto lines = harness.log().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text, "PauseUI/PauseUI not found!");

  // A template without the screen on its root opens nothing either.
  Resources::RegisterTemplate("OtherFrame/OtherFrame", [] { return GameObject::CreateUI("Empty"); });
  EXPECT_EQ(stack->Show<OtherFrame>(), nullptr);
  EXPECT_EQ(stack->FrameCount(), 1);
}

TEST_F(StackUITest, AScreenBelowTheTopThatClosesLeavesTheStack) {
  ProbeFrame* first = Open(1);
  Open(2);
  harness.Step();
  calls.clear();
  first->Dismiss();
  harness.Step();
  EXPECT_EQ(stack->FrameCount(), 1) << "else the stack never empties and the clock never runs again";
  EXPECT_EQ(calls, (std::vector<std::string>{"1 dismiss"})) << "the top screen is not resumed";
  stack->Pop();
  harness.Step();
  EXPECT_EQ(stack->FrameCount(), 0);
}

// A screen that closes the way the sliding screens do: it asks, the stack applies the ask, and
// the screen goes later (when its slide would end).
class AskingFrame : public MonoFrame {
 public:
  static constexpr const char* ClassName = "AskingFrame";
  int closes = 0;  // how often the stack ran the close
  void Ask() {
    RequestClose([self = Handle<AskingFrame>(this)] {
      if (AskingFrame* frame = self.Get()) ++frame->closes;
    });
  }
};

TEST_F(StackUITest, AScreenThatAskedToCloseClosesOnceAndIsVeiledUntilItGoes) {
  Resources::RegisterTemplate("AskingFrame/AskingFrame", [] {
    GameObject* root = GameObject::CreateUI("AskingFrame");
    root->AddComponent<AskingFrame>();
    return root;
  });
  AskingFrame* frame = stack->Show<AskingFrame>();
  harness.Step();
  frame->Ask();
  frame->Ask();  // a second tap in the same frame
  EXPECT_TRUE(stack->Leaving(frame)) << "veiled at once";
  EXPECT_EQ(frame->closes, 1);
  harness.Step();
  EXPECT_EQ(frame->closes, 1);
  EXPECT_TRUE(stack->Leaving(frame));
  ASSERT_GT(frame->transform->childCount(), 0);
  EXPECT_EQ(frame->transform->GetChild(frame->transform->childCount() - 1)->gameObject->name, "Veil")
      << "the veil lies over everything of the screen";
  frame->Ask();  // a tap on the veil's screen, later
  harness.Step();
  EXPECT_EQ(frame->closes, 1);

  const Handle<AskingFrame> kept(frame);
  frame->Dismiss();
  harness.Step();
  EXPECT_FALSE(kept);
  EXPECT_EQ(stack->FrameCount(), 0);
  EXPECT_FALSE(stack->Leaving(frame));
}

}  // namespace
