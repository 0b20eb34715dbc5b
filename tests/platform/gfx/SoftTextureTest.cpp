// The software renderer's textures: converted from straight RGBA in place, and halved in their
// premultiplied form to the same colours as halving the straight image would give; a sprite's
// window of a level read from a raw atlas, or from the atlas's baked levels, holds that level's
// texels; labels kept as coverage masks draw the same pixels as white textures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gfx/ImageOps.h"
#include "platform/gfx/SoftMipFile.h"
#include "platform/gfx/SoftwareCanvas.h"
#include "support/TempDir.h"

namespace {

// Straight RGBA (0xAABBGGRR) with every kind of texel a sprite edge has: opaque, half and
// nearly transparent, fully transparent with a stray colour.
Image Pattern(int width, int height) {
  Image image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  const uint32_t kinds[] = {0xFF2040E0u, 0x80FF8000u, 0x0500FF00u, 0x00FFFFFFu, 0xFFFFFFFFu, 0xC0103070u};
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = kinds[(i * 7 + i / 5) % 6];
  return image;
}

bool Close(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 1) return false;
  return true;
}

TEST(SoftTexture, MovedImageConvertsLikeACopyAndKeepsItsBuffer) {
  Image image = Pattern(64, 32);
  const SoftTexture copied = MakeSoftTexture(image);
  const uint32_t* buffer = image.pixels.data();
  const SoftTexture moved = MakeSoftTexture(std::move(image));
  EXPECT_EQ(moved.pixels.data(), buffer);
  EXPECT_EQ(moved.width, 64);
  EXPECT_EQ(moved.height, 32);
  EXPECT_EQ(moved.pixels, copied.pixels);
}

TEST(SoftTexture, MipLevelsMatchHalvingTheStraightImage) {
  const Image base = Pattern(128, 64);
  const std::vector<Image> straight = MipChain(base);
  const std::vector<SoftTexture> soft = SoftMipChain(MakeSoftTexture(base));
  ASSERT_EQ(soft.size(), straight.size());
  ASSERT_EQ(soft.size(), 3u) << "128x64, 64x32, 32x16: 32 is the smallest side that is halved";
  for (size_t level = 0; level < soft.size(); ++level) {
    const SoftTexture expected = MakeSoftTexture(straight[level]);
    ASSERT_EQ(soft[level].width, expected.width);
    ASSERT_EQ(soft[level].height, expected.height);
    int far = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i) far += Close(soft[level].pixels[i], expected.pixels[i]) ? 0 : 1;
    EXPECT_EQ(far, 0) << "level " << level;
  }
}

TEST(SoftTexture, ChainStopsAtAnOddSideOrTheLevelLimit) {
  EXPECT_EQ(SoftMipChain(MakeSoftTexture(Pattern(96, 96))).size(), 3u);  // 96, 48, 24: under 32 is not halved
  EXPECT_EQ(SoftMipChain(MakeSoftTexture(Pattern(66, 64))).size(), 2u);  // 66x64, then 33x32 with an odd side
  EXPECT_EQ(SoftMipChain(MakeSoftTexture(Pattern(512, 512)), 3).size(), 3u);
}

// A window cut for one sprite rectangle, from the raw atlas or from its baked levels, holds exactly
// the texels of that level of the whole chain, covers the rectangle with its margin (cut back at
// the atlas's edges), and a draw from it lands on the same pixels as a draw from the whole level.
TEST(SoftTexture, AWindowCutFromTheFileIsThatPartOfTheLevel) {
  TempDir dir;
  const Image atlas = Pattern(256, 128);
  const std::string path = (dir.Path() / "atlas.rgba").string();
  ASSERT_TRUE(SaveRawImage(atlas, path));
  std::unique_ptr<RawImageFile> file = RawImageFile::Open(path);
  ASSERT_NE(file, nullptr);
  const std::string mipsPath = (dir.Path() / "atlas.mips").string();
  ASSERT_TRUE(SaveSoftMipFile(atlas, mipsPath));
  std::unique_ptr<SoftMipFile> mips = SoftMipFile::Open(mipsPath);
  ASSERT_NE(mips, nullptr);
  const std::vector<SoftTexture> chain = SoftMipChain(MakeSoftTexture(atlas));
  ASSERT_EQ(SoftMipLevelCount(256, 128), static_cast<int>(chain.size()));
  struct Case {
    RectInt rect;
    int level;
  };
  const Case cases[] = {
      // rect (x, y, w, h)    level
      {{16, 16, 96, 96}, 0},    // aligned, inside
      {{16, 16, 96, 96}, 2},    //
      {{37, 5, 11, 30}, 1},     // odd corners and sides
      {{37, 5, 11, 30}, 2},     //
      {{0, 0, 256, 128}, 1},    // the whole atlas
      {{200, 100, 56, 28}, 2},  // against the right and bottom edges: the margin is cut back
      {{3, 120, 250, 8}, 0},    // a thin strip along the bottom
  };
  ASSERT_EQ(mips->Levels(), static_cast<int>(chain.size()));
  for (const bool baked : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(baked ? "from the baked levels" : "from the raw atlas");
      const SoftTexture window = baked ? mips->Cut(c.rect, c.level) : CutSoftLevel(*file, c.rect, c.level);
      const SoftTexture& level = chain[static_cast<size_t>(c.level)];
      ASSERT_EQ(window.width, level.width);
      ASSERT_EQ(window.height, level.height);
      const int scale = 1 << c.level;
      EXPECT_LE(window.left * scale, c.rect.x);
      EXPECT_LE(window.top * scale, c.rect.y);
      EXPECT_GE((window.left + window.HeldWidth()) * scale, std::min(256, c.rect.x + c.rect.width));
      EXPECT_GE((window.top + window.HeldHeight()) * scale, std::min(128, c.rect.y + c.rect.height));
      ASSERT_EQ(window.pixels.size(), static_cast<size_t>(window.HeldWidth()) * window.HeldHeight());
      int wrong = 0;
      for (int y = 0; y < window.HeldHeight(); ++y)
        for (int x = 0; x < window.HeldWidth(); ++x)
          wrong += window.pixels[static_cast<size_t>(y) * window.HeldWidth() + x] !=
                   level.pixels[static_cast<size_t>(window.top + y) * level.width + window.left + x];
      EXPECT_EQ(wrong, 0) << "rect at " << c.rect.x << "," << c.rect.y << " level " << c.level;
      // The sprite drawn from the window and from the whole level, scaled and turned.
      const float u0 = static_cast<float>(c.rect.x) / 256, v0 = static_cast<float>(c.rect.y) / 128;
      const float u1 = static_cast<float>(c.rect.x + c.rect.width) / 256;
      const float v1 = static_cast<float>(c.rect.y + c.rect.height) / 128;
      for (const Vector2 ex : {Vector2{41, 0}, Vector2{30, 12}}) {
        std::vector<uint32_t> fromWindow(64 * 64, 0xFF000000u), fromLevel(64 * 64, 0xFF000000u);
        SoftwareCanvas canvas;
        canvas.Target(fromWindow.data(), 64, 64, 64);
        canvas.DrawTexture(window, u0, v0, u1, v1, {5, 3}, ex, {-ex.y * 0.8f, ex.x * 0.8f}, Color::white);
        canvas.Target(fromLevel.data(), 64, 64, 64);
        canvas.DrawTexture(level, u0, v0, u1, v1, {5, 3}, ex, {-ex.y * 0.8f, ex.x * 0.8f}, Color::white);
        EXPECT_EQ(fromWindow, fromLevel) << "rect at " << c.rect.x << "," << c.rect.y << " level " << c.level;
      }
    }
}

// The baked levels refuse a file that is not what the renderer would make, saying why, and a
// file cut short after it was opened gives empty windows instead of stale or garbage texels.
TEST(SoftTexture, BakedLevelsRefuseADamagedFile) {
  TempDir dir;
  const std::string good = (dir.Path() / "good.mips").string();
  ASSERT_TRUE(SaveSoftMipFile(Pattern(128, 64), good));
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto withWord = [&](size_t at, uint32_t value) {
    std::string copy = bytes;
    for (int i = 0; i < 4; ++i) copy[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return copy;
  };
  struct Case {
    const char* what;
    std::string contents;
    const char* says;
  };
  const Case cases[] = {
      {"another format", "TSRA" + bytes.substr(4), "no mip header"},
      {"too short for a header", bytes.substr(0, 10), "no mip header"},
      {"a size of nothing", withWord(4, 0), "a size of 0x64"},
      {"a side too large", withWord(8, 1u << 20), "a size of 128x1048576"},
      {"another level count", withWord(12, 5), "5 levels where 3 belong"},
      {"cut short", bytes.substr(0, bytes.size() - 1), "but the file holds"},
      {"too long", bytes + "x", "but the file holds"},
  };
  for (const Case& c : cases) {
    const std::string path = (dir.Path() / "bad.mips").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;
    std::string problem;
    EXPECT_EQ(SoftMipFile::Open(path, &problem), nullptr) << c.what;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
  }
  std::string problem;
  EXPECT_EQ(SoftMipFile::Open((dir.Path() / "missing.mips").string(), &problem), nullptr);
  EXPECT_TRUE(problem.empty()) << "a missing file is no damage: " << problem;

  std::unique_ptr<SoftMipFile> opened = SoftMipFile::Open(good);
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(opened->Cut({0, 0, 128, 64}, 2).pixels.empty());
  EXPECT_TRUE(opened->Cut({0, 0, 16, 16}, 3).pixels.empty()) << "a level the file lacks";
  std::filesystem::resize_file(good, 16 + 128 * 64 * 4);  // level 0 only is left
  EXPECT_FALSE(opened->Cut({0, 0, 128, 64}, 0).pixels.empty());
  EXPECT_TRUE(opened->Cut({0, 0, 128, 64}, 1).pixels.empty());
}

// A label's mask drawn in a colour lands on the same pixels, in the same colours, as a white
// texture with that alpha would: opaque white, an opaque colour, a fading colour, clipped.
TEST(SoftTexture, MaskDrawsLikeAWhiteTexture) {
  SoftMask mask{37, 19, std::vector<uint8_t>(37 * 19)};
  for (size_t i = 0; i < mask.coverage.size(); ++i)
    mask.coverage[i] = static_cast<uint8_t>((i * 53) % 7 == 0 ? 255 : i * 29);
  Image white{mask.width, mask.height, std::vector<uint32_t>(mask.coverage.size())};
  for (size_t i = 0; i < mask.coverage.size(); ++i)
    white.pixels[i] = static_cast<uint32_t>(mask.coverage[i]) << 24 | 0xFFFFFFu;
  const SoftTexture texture = MakeSoftTexture(white);
  for (const Color tint : {Color::white, Color::Hex(0x3D8BFF), Color::Hex(0xFF4D4D, 0.4f)}) {
    std::vector<uint32_t> viaMask(64 * 48), viaTexture(64 * 48);
    for (size_t i = 0; i < viaMask.size(); ++i)
      viaMask[i] = viaTexture[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    SoftwareCanvas canvas;
    canvas.Target(viaMask.data(), 64, 48, 64);
    canvas.SetClip(4, 3, 50, 40);
    canvas.DrawMask(mask, 20, -5, tint);  // runs past the clip's right and the top edge
    canvas.Target(viaTexture.data(), 64, 48, 64);
    canvas.SetClip(4, 3, 50, 40);
    canvas.DrawTexture(texture, 0, 0, 1, 1, {20, -5}, {37, 0}, {0, 19}, tint);
    EXPECT_EQ(viaMask, viaTexture);
  }
}

}  // namespace
