// Atlas index text: what the baker writes reads back the same, and damaged lines are skipped
// with a warning each instead of stopping the load.
#include <gtest/gtest.h>

#include "core/Debug.h"
#include "platform/gfx/FaceAtlas.h"

namespace {

TEST(AtlasIndex, WrittenIndexReadsBackTheSame) {
  Sprite a;
  a.name = "Face/3";
  a.rect = {16, 160, 128, 128};
  a.pivot = {0.5f, 0.5f};
  a.pixelsPerUnit = FacePixelsPerUnit;
  Sprite b;
  b.name = "UI/Panel";
  b.rect = {0, 0, 128, 128};
  b.pivot = {0.465909f, 0.454545f};
  b.pixelsPerUnit = 100;
  b.border = {46, 40, 46, 30};
  const std::vector<Sprite> back = ParseAtlasIndex(WriteAtlasIndex({a, b}, "test"));
  ASSERT_EQ(back.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const Sprite& in = i == 0 ? a : b;
    EXPECT_EQ(back[i].name, in.name);
    EXPECT_EQ(back[i].rect, in.rect);
    EXPECT_EQ(back[i].pivot, in.pivot);
    EXPECT_EQ(back[i].pixelsPerUnit, in.pixelsPerUnit);
    EXPECT_EQ(back[i].border.left, in.border.left);
    EXPECT_EQ(back[i].border.top, in.border.top);
  }
}

TEST(AtlasIndex, DamagedLinesAreSkippedWithAWarning) {
  ScopedLogCapture log;
  const std::vector<Sprite> sprites = ParseAtlasIndex(
      "# comment\n"
      "Face/1 0 0 128 128 0.5 0.5 177\n"
      "Face/2 0 0 128\n"                 // too few fields
      "Face/3 0 0 -5 128 0.5 0.5 177\n"  // negative size
      "Face/4 0 0 128 128 0.5 0.5 0\n"   // no density
      "\n"
      "Face/5 128 0 128 128 0.5 0.5 177 # trailing comment\n");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].name, "Face/1");
  EXPECT_EQ(sprites[1].name, "Face/5");
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

// A damaged index whose rects reach past the end of an int is skipped like any rect outside its
// atlas, one warning each, without the sum of position and size overflowing.
TEST(AtlasIndex, RectsFarOutsideTheirAtlasAreSkippedWithAWarning) {
  ScopedLogCapture log;
  SpriteAtlas atlas;
  const std::vector<Sprite> sprites = ParseAtlasIndex(
      "Face/1 0 0 128 128 0.5 0.5 177\n"
      "Face/2 2000000000 0 2000000000 128 0.5 0.5 177\n"
      "Face/3 0 2147483647 128 2147483647 0.5 0.5 177\n"
      "Face/4 200 0 128 128 0.5 0.5 177\n");
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_EQ(RegisterSprites(atlas, 1, 256, 256, sprites), 1);
  EXPECT_TRUE(atlas.Contains("Face/1"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

}  // namespace
