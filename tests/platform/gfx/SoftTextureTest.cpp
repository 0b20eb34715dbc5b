// The software renderer's textures: converted from straight RGBA in place, and halved in their
// premultiplied form to the same colours as halving the straight image would give; labels kept
// as coverage masks draw the same pixels as white textures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/ImageOps.h"
#include "platform/gfx/SoftwareCanvas.h"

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
