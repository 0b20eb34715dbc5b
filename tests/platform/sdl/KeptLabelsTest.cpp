// Labels kept from one run for the next: a frame drawn from the kept file is the frame rendering
// gives, pixel for pixel, and a file that is not whole is not drawn from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/AssetPath.h"
#include "core/Debug.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A frame of the kinds of label the first screen has: a title in the display face, bold numbers,
// a wrapped paragraph, a right-aligned line.
Image DrawFrame(SoftwareRenderer& r) {
  r.BeginFrame(Color::black);
  r.DrawText({.text = "LEVEL 1", .fontSize = 40, .rect = {0, 300, 360, 60}, .style = FontStyle::Display});
  r.DrawText({.text = "1:40", .fontSize = 26, .rect = {0, 240, 360, 40}, .style = FontStyle::Bold});
  r.DrawText({.text = "We use device identifiers to choose the content and ads you see, and to see how the game "
                      "is used.",
              .fontSize = 18,
              .rect = {10, 60, 340, 160},
              .wrap = true});
  r.DrawText({.text = "Read our Privacy Policy",
              .fontSize = 16,
              .rect = {0, 10, 350, 30},
              .alignment = TextAnchor::MiddleRight});
  r.EndFrame();
  return r.ReadPixels();
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KeptLabels, AFrameFromTheKeptFileIsTheRenderedFrame) {
  TempDir dir;
  const fs::path file = dir.Path() / "labels.cache";
  Image rendered;
  {
    SoftwareRenderer first(360, 400, AssetPath("fonts"));
    ASSERT_TRUE(first.Ok());
    first.ReadKeptLabels(file);  // none yet
    rendered = DrawFrame(first);
    EXPECT_EQ(first.KeptLabelsDrawn(), 0u);
    first.WriteKeptLabels(file);
  }
  ASSERT_TRUE(fs::exists(file));
  SoftwareRenderer next(360, 400, AssetPath("fonts"));
  next.ReadKeptLabels(file);
  const Image kept = DrawFrame(next);
  EXPECT_EQ(next.KeptLabelsDrawn(), 4u) << "every label came from the file";
  EXPECT_TRUE(kept.pixels == rendered.pixels) << "the same pixels";
  // Nothing new was drawn: the file is left as it is.
  const auto written = fs::last_write_time(file);
  next.WriteKeptLabels(file);
  EXPECT_EQ(fs::last_write_time(file), written);
}

TEST(KeptLabels, AFileThatIsNotWholeOrNotOursIsNotDrawnFrom) {
  TempDir dir;
  const fs::path file = dir.Path() / "labels.cache";
  Image rendered;
  {
    SoftwareRenderer first(360, 400, AssetPath("fonts"));
    rendered = DrawFrame(first);
    first.WriteKeptLabels(file);
  }
  const std::string whole = Bytes(file);
  std::string flipped = whole;
  flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x40);  // a pixel of coverage
  struct Case {
    const char* what;
    std::string bytes;
    size_t warnings;  // lines naming the file
  };
  const Case cases[] = {
      {"empty", "", 1},
      {"cut in half", whole.substr(0, whole.size() / 2), 1},
      {"a byte changed", flipped, 1},
      {"not ours", "GIF89a not a label at all", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    ScopedLogCapture log;
    SoftwareRenderer next(360, 400, AssetPath("fonts"));
    next.ReadKeptLabels(file);
    size_t naming = 0;
    for (const auto& line : log.Lines())
      if (line.text.find(file.string()) != std::string::npos) ++naming;
    EXPECT_EQ(naming, c.warnings);
    EXPECT_TRUE(DrawFrame(next).pixels == rendered.pixels);
    EXPECT_EQ(next.KeptLabelsDrawn(), 0u);
    // The labels drawn anew are kept again, whole.
    next.WriteKeptLabels(file);
    SoftwareRenderer again(360, 400, AssetPath("fonts"));
    again.ReadKeptLabels(file);
    DrawFrame(again);
    EXPECT_EQ(again.KeptLabelsDrawn(), 4u);
  }
  // A file of other fonts is whole but not used, silently.
  KeptLabels other;
  ASSERT_TRUE(other.Parse(whole, SdlText(AssetPath("fonts")).Metrics()));
  EXPECT_EQ(other.Read(), 4u);
  KeptLabels foreign;
  EXPECT_TRUE(foreign.Parse(whole, "other fonts"));
  EXPECT_EQ(foreign.Read(), 0u);
}

}  // namespace
