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
  EXPECT_EQ(StackUI::Instance(), stack);
  ProbeFrame* first = Open(1);
  ProbeFrame* second = nullptr;
  stack->Show<ProbeFrame>(second, 2, false, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(stack->FrameCount(), 2);
  EXPECT_EQ(stack->Current(), second);
  EXPECT_EQ(second->Listener(), stack);
  EXPECT_EQ(second->transform->parent(), stack->transform) << "screens live under the stack";

  second->OnCloseButtonClicked();
  EXPECT_EQ(stack->FrameCount(), 1) << "off the stack at once";
  EXPECT_EQ(stack->Current(), first);
  EXPECT_EQ(second->Listener(), nullptr);
  Handle<ProbeFrame> closed(second);
  EXPECT_TRUE(closed) << "its object lingers to the end of the frame";
  harness.Step();
  EXPECT_FALSE(closed);

  stack->Pop();
  EXPECT_EQ(stack->FrameCount(), 0);
  EXPECT_EQ(stack->Current(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"1 show", "1 pause", "2 show", "2 dismiss", "1 resume", "1 dismiss"}));

  calls.clear();
  stack->Pop();  // empty: nothing
  EXPECT_TRUE(calls.empty());
}

TEST_F(StackUITest, DismissingTheCurrentScreenReplacesItWithoutCallbacks) {
  ProbeFrame* first = Open(1);
  Open(2, /*dismissCurrent=*/true);
  EXPECT_EQ(stack->FrameCount(), 1);
  EXPECT_EQ(first->Listener(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"1 show", "1 dismiss", "2 show"})) << "no pause, no resume";

  Open(3);
  Open(4);
  calls.clear();
  stack->DismissAllFrames();
  EXPECT_EQ(stack->FrameCount(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"4 dismiss", "3 dismiss", "2 dismiss"})) << "top first, nobody resumed";
}

TEST_F(StackUITest, AMissingTemplateLogsOneLineAndOpensNothing) {
  Open(1);
  harness.log().Clear();
  MonoFrame* pause = stack->Show("PauseUI", {}, false, true);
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
  calls.clear();
  first->Dismiss();
  EXPECT_EQ(stack->FrameCount(), 1) << "else the stack never empties and the clock never runs again";
  EXPECT_EQ(calls, (std::vector<std::string>{"1 dismiss"})) << "the top screen is not resumed";
  stack->Pop();
  EXPECT_EQ(stack->FrameCount(), 0);
}

}  // namespace
