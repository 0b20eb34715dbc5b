// The frame-time overlay, the on-screen log and the keys that switch them, on a real engine.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/Debug.h"
#include "device/DeveloperKeys.h"
#include "device/FPSDisplay.h"
#include "device/IDebug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Text.h"
#include "support/TestHarness.h"

namespace {

TEST(FPSDisplayTest, TextForAFewFrameTimes) {
  // smoothed frame time (s), overlay text
  const std::pair<float, const char*> cases[] = {
      {1.0f / 60, "16.7 ms (60 fps)"},
      {1.0f / 30, "33.3 ms (30 fps)"},
      {0.1f, "100.0 ms (10 fps)"},
      {0.004f, "4.0 ms (250 fps)"},
      {0, ""},
      {-1, ""},
  };
  for (const auto& [dt, text] : cases) EXPECT_EQ(FPSDisplay::Text(dt), text) << dt;
}

TEST(FPSDisplayTest, ShowsNothingUntilTheFrameTimeHasAValue) {
  TestHarness::Options options;
  options.recordDraws = true;
  TestHarness h(options);
  auto* overlay = GameObject::Create("FPSDisplay")->AddComponent<FPSDisplay>();
  auto texts = [&] {
    std::vector<std::string> found;
    for (const RecordingRenderer::Call& call : h.recorder()->calls)
      if (call.kind == RecordingRenderer::Call::Kind::Text) found.push_back(call.name);
    return found;
  };
  // Before the first frame has been timed there is no frame time to divide by.
  overlay->deltaTime = 0;
  h.engine().Step(0);
  EXPECT_TRUE(texts().empty());

  // Frames of 1/60 s bring the smoothed time up towards 16.7 ms.
  h.Step(200);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0], "16.7 ms (60 fps)");
  EXPECT_NEAR(overlay->deltaTime, 1.0f / 60, 1e-4);
}

TEST(IDebugTest, KeepsTheLastFewHundredLines) {
  TestHarness h;
  GameObject* go = GameObject::CreateUI("IDebug");
  go->AddComponent<UI::Text>();
  auto* debug = go->AddComponent<IDebug>();
  EXPECT_EQ(IDebug::Instance(), debug);
  // Hidden until asked for.
  EXPECT_FALSE(debug->log.Get()->enabled());

  for (int i = 0; i < 350; ++i) debug->Log("line " + std::to_string(i));
  const std::string text = debug->Text();
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), IDebug::MaxLines);
  EXPECT_EQ(text.rfind("line 50\n", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("line 349\n"), std::string::npos);

  debug->SetShowLog(true);
  EXPECT_TRUE(debug->log.Get()->enabled());
  EXPECT_EQ(debug->log.Get()->text(), text);
}

TEST(IDebugTest, ShowsTheGameLogFromAnyThread) {
  TestHarness h;
  GameObject* go = GameObject::CreateUI("IDebug");
  go->AddComponent<UI::Text>();
  auto* debug = go->AddComponent<IDebug>();
  debug->SetShowLog(true);
  IDebug::MirrorTheLog();  // on top of the harness's capture, which still gets every line
  std::thread([] { Debug::LogWarning("ads: load failed"); }).join();
  Debug::Log("level 3 loaded");
  h.Step();
  EXPECT_EQ(debug->log.Get()->text(), "warning: ads: load failed\ninfo: level 3 loaded\n");
  EXPECT_EQ(h.log().Texts(LogLevel::Info), std::vector<std::string>{"level 3 loaded"});

  // Without a text element there is nowhere to write: nothing is kept, nothing breaks.
  GameObject* bare = GameObject::Create("Bare");
  auto* silent = bare->AddComponent<IDebug>();
  silent->Log("nowhere");
  EXPECT_EQ(silent->Text(), "");
}

TEST(DeveloperKeysTest, FunctionKeysSwitchTheOverlayAndTheLog) {
  TestHarness h;
  auto* overlay = GameObject::Create("FPSDisplay")->AddComponent<FPSDisplay>();
  overlay->SetEnabled(false);
  GameObject* logObject = GameObject::CreateUI("IDebug");
  logObject->AddComponent<UI::Text>();
  auto* debug = logObject->AddComponent<IDebug>();
  auto* keys = GameObject::Create("DeveloperKeys")->AddComponent<DeveloperKeys>();
  keys->frameTime = overlay;
  keys->log = debug;

  Input::FeedFunctionKey(DeveloperKeys::FrameTimeKey);
  h.Step();
  EXPECT_TRUE(overlay->enabled());
  EXPECT_FALSE(debug->showLog);
  h.Step();  // a key counts in the frame it went down only
  EXPECT_TRUE(overlay->enabled());

  Input::FeedFunctionKey(DeveloperKeys::LogKey);
  Input::FeedFunctionKey(DeveloperKeys::FrameTimeKey);
  h.Step();
  EXPECT_FALSE(overlay->enabled());
  EXPECT_TRUE(debug->showLog);
  EXPECT_TRUE(debug->log.Get()->enabled());
}

}  // namespace
