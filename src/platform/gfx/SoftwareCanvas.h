// A small software rasteriser for 32-bit pixel buffers: tinted, clipped, nearest-sampled
// textured parallelograms and filled ones, with source-over blending of premultiplied colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Vector.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageOps.h"
#include "platform/gfx/Renderer.h"

// A texture for the canvas: premultiplied 0xAARRGGBB words, rows top first. It may hold only a
// window of its texels (the part of an atlas that one sprite uses): texel coordinates stay those
// of the whole texture, and samples outside the window take its nearest edge texel.
struct SoftTexture {
  int width = 0;                 // columns of the whole texture
  int height = 0;                // rows of the whole texture
  std::vector<uint32_t> pixels;  // the window's texels, heldWidth per row
  int left = 0;                  // first column held, default 0
  int top = 0;                   // first row held, default 0
  int heldWidth = 0;             // columns held; 0 (the default) holds every column
  int heldHeight = 0;            // rows held; 0 (the default) holds every row

  int HeldWidth() const { return heldWidth > 0 ? heldWidth : width; }
  int HeldHeight() const { return heldHeight > 0 ? heldHeight : height; }
};

// From straight RGBA (Image's byte order) to premultiplied ARGB. The rvalue form converts in
// place and keeps the image's buffer: an atlas is never held twice.
SoftTexture MakeSoftTexture(const Image& image);
SoftTexture MakeSoftTexture(Image&& image);
// Half the size (odd last row or column dropped), each texel the mean of four premultiplied ones.
SoftTexture HalveSoftTexture(const SoftTexture& source);
// The texture and its halvings, up to `maxLevels` in all, by the same rule as MipChain (halving
// stops at an odd side or below 32 pixels, so every level keeps the same normalised sprite rects).
std::vector<SoftTexture> SoftMipChain(SoftTexture base, int maxLevels = 5);
// How many levels SoftMipChain makes for a texture of that size.
int SoftMipLevelCount(int width, int height, int maxLevels = 5);
// The texels of mip level `level` (levelWidth x levelHeight) that cover `rect` (whole-size
// pixels) and `margin` texels around it, cut back at the level's edges; empty when none do.
RectInt SoftLevelWindow(int levelWidth, int levelHeight, const RectInt& rect, int level, int margin);
// The window of mip level `level` of a raw atlas that covers `rect` (whole-size pixels) and
// `margin` texels around it, with the same texels as that level of SoftMipChain. Only the
// window's own pixels are read and halved. Empty when the file can no longer be read.
SoftTexture CutSoftLevel(RawImageFile& file, const RectInt& rect, int level, int margin = 2);

// A coverage mask for the canvas (a rendered label): one byte per pixel, rows top first.
struct SoftMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
};

class SoftwareCanvas {
 public:
  // Draws into `pixels` (not owned): 0xAARRGGBB words, `pitch` words per row, rows top first.
  void Target(uint32_t* pixels, int width, int height, int pitch);
  int Width() const { return width; }
  int Height() const { return height; }

  // Later draws touch only pixels with x0 <= x < x1, y0 <= y < y1 (top-down rows).
  void SetClip(int x0, int y0, int x1, int y1);
  void ClearClip() { SetClip(0, 0, width, height); }

  void Clear(Color color);
  // Texel rect (u0, v0)-(u1, v1) of `texture` (normalised) mapped onto the parallelogram at
  // `origin` spanned by ex (along u) and ey (along v); top-down screen pixels.
  void DrawTexture(const SoftTexture& texture, float u0, float v0, float u1, float v1, Vector2 origin, Vector2 ex,
                   Vector2 ey, Color tint);
  // The mask at whole pixel (x, y) (its top-left corner, top-down), unscaled, in `tint`: the
  // same pixels as DrawTexture of a white texture with the mask as its alpha.
  void DrawMask(const SoftMask& mask, int x, int y, Color tint);
  // The parallelogram at `origin` spanned by ex and ey, in one colour.
  void FillParallelogram(Vector2 origin, Vector2 ex, Vector2 ey, Color color);

 private:
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  std::vector<int> columns;  // texel column per pixel column of the current draw
};
