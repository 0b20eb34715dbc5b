// The fitted sizes a renderer keeps, and the file they outlive the run in: a label answered from
// the file is drawn at the size fitting gives it, and a file that is not whole is not believed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/TextFitCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestHarness.h"

namespace {

namespace fs = std::filesystem;
using UI::Text;

struct Label {
  std::string text;
  Vector2 box;
  int minSize, maxSize;
  FontStyle style;
  bool wrap;
};

const std::string Paragraph =
    "We use device identifiers and information related to your use of this game to personalize content and ads.";

// Pairs that differ in one thing only, so an answer filed under too short a key shows.
// clang-format off
const std::vector<Label> Labels = {
    //  text                       box           min  max  style                wrap
    {"LEVEL 12",                  {180, 50},    8,   34,  FontStyle::Bold,     false},
    {"LEVEL 12",                  {180, 50},    8,   20,  FontStyle::Bold,     false},  // another ceiling
    {"LEVEL 12",                  {180, 50},    8,   34,  FontStyle::Display,  false},  // another face
    {"LEVEL 12",                  {90, 50},     8,   34,  FontStyle::Bold,     false},  // a narrower box
    {"LEVEL 12",                  {90.001f, 50}, 8,  34,  FontStyle::Bold,     false},  // a hair wider
    {"LEVEL 13",                  {180, 50},    8,   34,  FontStyle::Bold,     false},  // another text
    {"Unbeschränkt Weiterspielen", {120, 60},   12,  30,  FontStyle::Normal,   false},  // reaches the floor: wraps
    {Paragraph,                  {370, 200},   12,  22,  FontStyle::Normal,   true},
    {Paragraph,                  {370, 200},   12,  22,  FontStyle::Normal,   false},  // not wrapped
};
// clang-format on

// A headless interface on the real fonts with one canvas to hang labels on.
struct Ui {
  TestHarness harness;
  GameObject* canvas = nullptr;

  Ui() : harness(MakeBackend(), TestHarness::Options{}) {
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<UI::Canvas>();
    canvas->AddComponent<UI::CanvasScaler>();
  }
  static std::unique_ptr<IBackend> MakeBackend() {
    BackendOptions o;
    o.headless = true;
    o.audio = false;
    o.faceAtlas = false;
    o.proceduralSprites = false;
    return CreateBackend(o);
  }
  IRenderer& Renderer() { return harness.backend()->Renderer(); }
  Text* Add(const Label& l) {
    GameObject* go = GameObject::CreateUI("Label", canvas->transform);
    RectTransform* rt = go->transform->AsRect();
    rt->SetAnchors({.5f, .5f}, {.5f, .5f});
    rt->SetSizeDelta(l.box);
    Text* text = go->AddComponent<Text>();
    text->SetText(l.text);
    text->SetFontStyle(l.style);
    text->SetWrap(l.wrap);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(l.minSize);
    text->SetResizeTextMaxSize(l.maxSize);
    return text;
  }
};

struct Answer {
  int size;
  bool wrapped;
  bool operator==(const Answer&) const = default;
};

Answer Fit(Text* text, IRenderer& renderer) { return {text->DrawnFontSize(renderer), text->DrawnWrapped(renderer)}; }

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The file as a renderer writes it after fitting every label of the table.
std::string KeptFile(const fs::path& file) {
  Ui ui;
  for (const Label& l : Labels) Fit(ui.Add(l), ui.Renderer());
  EXPECT_TRUE(ui.Renderer().FittedText().Write(file, ui.Renderer().TextMetrics()));
  return Read(file);
}

TEST(TextFitCache, AKeptFitAnswersWhatFittingAnswers) {
  // What each label fits at on its own, in a renderer that has fitted nothing else.
  std::vector<Answer> fitted;
  for (const Label& l : Labels) {
    Ui alone;
    fitted.push_back(Fit(alone.Add(l), alone.Renderer()));
  }
  EXPECT_TRUE(fitted[6].wrapped) << "the table has a label that reaches its floor";

  TempDir dir;
  const fs::path file = dir.Path() / "text-fits.cache";
  KeptFile(file);
  Ui next;
  ASSERT_FALSE(next.Renderer().TextMetrics().empty());
  ASSERT_TRUE(next.Renderer().FittedText().Read(file, next.Renderer().TextMetrics()));
  for (size_t i = 0; i < Labels.size(); ++i) {
    SCOPED_TRACE(Labels[i].text.substr(0, 24) + " #" + std::to_string(i));
    EXPECT_EQ(Fit(next.Add(Labels[i]), next.Renderer()), fitted[i]);
  }
  EXPECT_FALSE(next.Renderer().FittedText().Changed()) << "every answer came from the file";
}

TEST(TextFitCache, AFileThatIsNotWholeOrNotOursIsNotBelieved) {
  TempDir dir;
  const fs::path file = dir.Path() / "text-fits.cache";
  const std::string kept = KeptFile(file);
  // A size digit of the first answer changed: a well-formed line that would draw a label wrong.
  std::string changedSize = kept;
  const size_t firstAnswer = changedSize.find('\n', changedSize.find("metrics ")) + 1;
  changedSize[firstAnswer] = changedSize[firstAnswer] == '1' ? '2' : '1';
  struct Case {
    const char* what;
    std::string bytes;  // the file's content; empty with no file at all
    bool present;
    size_t warnings;  // lines naming the file
  };
  const Case cases[] = {
      {"missing", "", false, 0},
      {"empty", "", true, 1},
      {"cut in half", kept.substr(0, kept.size() / 2), true, 1},
      {"last line gone", kept.substr(0, kept.rfind("end ")), true, 1},
      {"a size changed", changedSize, true, 1},
      {"not ours at all", "\x89PNG\r\n\x1a\n garbage", true, 1},
      {"another font's", "", true, 0},  // written under other metrics: whole, silently unused
  };
  Answer expected{};
  {
    Ui alone;
    expected = Fit(alone.Add(Labels[0]), alone.Renderer());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    if (std::string(c.what) == "another font's") {
      Ui other;
      for (const Label& l : Labels) Fit(other.Add(l), other.Renderer());
      other.Renderer().FittedText().Write(file, "other fonts");
    } else if (c.present) {
      Write(file, c.bytes);
    }
    {
      Ui ui;
      ScopedLogCapture log;
      EXPECT_FALSE(ui.Renderer().FittedText().Read(file, ui.Renderer().TextMetrics()));
      EXPECT_EQ(ui.Renderer().FittedText().Size(), 0u);
      size_t naming = 0;
      for (const auto& line : log.Lines())
        if (line.text.find(file.string()) != std::string::npos) ++naming;
      EXPECT_EQ(naming, c.warnings);
      // Labels are fitted anew, and the file written again is whole.
      EXPECT_EQ(Fit(ui.Add(Labels[0]), ui.Renderer()), expected);
      ASSERT_TRUE(ui.Renderer().FittedText().Write(file, ui.Renderer().TextMetrics()));
    }
    Ui again;
    EXPECT_TRUE(again.Renderer().FittedText().Read(file, again.Renderer().TextMetrics()));
  }
}

// A label whose text changes all the time (a count) keeps the cache bounded, and the file holds
// the most recently used answers.
TEST(TextFitCache, ChangingTextsKeepItBounded) {
  TextFitCache cache;
  for (int i = 0; i < 3 * static_cast<int>(TextFitCache::MaxEntries); ++i) {
    const std::string text = std::to_string(i);
    cache.Store({text, {80, 40}, 8, 30, FontStyle::Bold, false}, {i % 30 + 1, false});
  }
  EXPECT_LE(cache.Size(), TextFitCache::MaxEntries);
  const std::string last = std::to_string(3 * TextFitCache::MaxEntries - 1);
  ASSERT_TRUE(cache.Find({last, {80, 40}, 8, 30, FontStyle::Bold, false}).has_value());
  TextFitCache read;
  ASSERT_TRUE(read.Parse(cache.Serialize("m"), "m"));
  EXPECT_EQ(read.Size(), TextFitCache::MaxSaved);
  EXPECT_TRUE(read.Find({last, {80, 40}, 8, 30, FontStyle::Bold, false}).has_value());
}

}  // namespace
