// How a sprite draw breaks into textured parallelograms: one for a plain sprite, nine for a
// sliced one, each narrowed by the fill amount. Shared by the accelerated and software renderers.
#pragma once

#include <array>
#include <cstddef>

#include "platform/gfx/Renderer.h"

// One textured piece. Screen coordinates here are top-down (y grows downwards), as pixel rows are.
struct SpritePiece {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // normalised texture rect, v0 the top row
  Vector2 origin;                        // screen position of the texture rect's top-left corner
  Vector2 ex;                            // screen vector along the rect's width (u0 -> u1)
  Vector2 ey;                            // screen vector along the rect's height (v0 -> v1)
  // True when ex is horizontal and ey vertical, both positive: a plain scaled blit.
  bool AxisAligned() const;
};

struct SpritePieces {
  std::array<SpritePiece, 9> pieces;
  size_t count = 0;
};

// Breaks `draw` into pieces for a texture of atlas size (width, height) pixels drawn on an output
// `outputHeight` pixels tall (to turn the bottom-up quad into top-down coordinates).
SpritePieces BreakSprite(const SpriteDraw& draw, int width, int height, float outputHeight);

// The mip level (0 = full size, each next one half) nearest the on-screen size of `draw`.
int MipLevelFor(const SpriteDraw& draw, int levelCount);
