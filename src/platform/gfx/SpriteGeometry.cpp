// Sprite draws as textured parallelograms. A sliced sprite keeps its border at borderScale
// pixels per atlas pixel (shrunk evenly when the quad is smaller than its borders).
#include "platform/gfx/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// The hundredth-of-a-pixel slack absorbs float rounding in the corners. Mirrored or zero-sized
// pieces fail the strict positive tests and so do not count as plain blits.
bool SpritePiece::AxisAligned() const {
  return std::abs(ex.y) < 0.01f && std::abs(ey.x) < 0.01f && ex.x > 0 && ey.y > 0;
}

// Needs a non-null draw.sprite and a non-zero width and height, since both are divisors. The
// pieces share the quad's top-left corner as their base, and fill shortens only the ex side, so a
// bar empties from right to left.
SpritePieces BreakSprite(const SpriteDraw& draw, int width, int height, float outputHeight) {
  SpritePieces out;
  const Sprite& sprite = *draw.sprite;
  const float fill = std::clamp(draw.fillAmount, 0.0f, 1.0f);
  // With an output 720 pixels tall, a corner at y = 100 moves to y = 620.
  const auto down = [outputHeight](Vector2 p) { return Vector2{p.x, outputHeight - p.y}; };
  const Vector2 bl = down(draw.quad.corners[0]);
  const Vector2 br = down(draw.quad.corners[1]);
  const Vector2 tl = down(draw.quad.corners[3]);
  const Vector2 ex = (br - bl) * fill;
  const Vector2 ey = bl - tl;
  const float w0 = static_cast<float>(width);
  const float h0 = static_cast<float>(height);
  const float u0 = sprite.rect.x / w0;
  const float v0 = sprite.rect.y / h0;
  const float u1 = (sprite.rect.x + sprite.rect.width) / w0;
  const float v1 = (sprite.rect.y + sprite.rect.height) / h0;

  if (!draw.sliced || sprite.border.IsZero()) {
    // A plain bar shows the left part of its picture; a sliced one narrows the whole frame so
    // it keeps its rounded ends.
    out.pieces[0] = {u0, v0, u0 + (u1 - u0) * fill, v1, tl, ex, ey};
    out.count = fill > 0 ? 1 : 0;
    return out;
  }

  // Measured after the fill is applied, so the borders below are fitted to the narrowed frame.
  const float widthPx = Length(ex);
  const float heightPx = Length(ey);
  const SpriteBorder& b = sprite.border;
  float left = b.left * draw.borderScale;
  float right = b.right * draw.borderScale;
  float bottom = b.bottom * draw.borderScale;
  float top = b.top * draw.borderScale;
  // Left and right borders of 20 on a 30 pixel width give k = 0.75: each becomes 15 and the middle
  // column vanishes.
  if (left + right > widthPx && left + right > 0) {
    const float k = widthPx / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > heightPx && top + bottom > 0) {
    const float k = heightPx / (top + bottom);
    top *= k;
    bottom *= k;
  }
  const float fx[4] = {0, widthPx > 0 ? left / widthPx : 0, widthPx > 0 ? 1 - right / widthPx : 1, 1};
  const float fy[4] = {0, heightPx > 0 ? top / heightPx : 0, heightPx > 0 ? 1 - bottom / heightPx : 1, 1};
  // The texture cuts use the unscaled border, so a shrunken border still shows its whole picture,
  // only smaller.
  const float us[4] = {u0, u0 + b.left / w0, u1 - b.right / w0, u1};
  const float vs[4] = {v0, v0 + b.top / h0, v1 - b.bottom / h0, v1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Columns or rows without extent are skipped, so count may be below nine.
      if (fx[i + 1] - fx[i] <= 0 || fy[j + 1] - fy[j] <= 0) continue;
      out.pieces[out.count++] = {us[i],
                                 vs[j],
                                 us[i + 1],
                                 vs[j + 1],
                                 tl + ex * fx[i] + ey * fy[j],
                                 ex * (fx[i + 1] - fx[i]),
                                 ey * (fy[j + 1] - fy[j])};
    }
  return out;
}

// Measures the whole quad and ignores fillAmount, so a bar keeps its level as it fills.
int MipLevelFor(const SpriteDraw& draw, int levelCount) {
  const Sprite& sprite = *draw.sprite;
  const Vector2 ex = draw.quad.corners[1] - draw.quad.corners[0];
  const Vector2 ey = draw.quad.corners[3] - draw.quad.corners[0];
  // A sliced sprite's border is drawn at borderScale; a plain one at its on-screen size.
  float scale = draw.sliced && !sprite.border.IsZero() ? draw.borderScale
                                                       : std::max(Length(ex) / static_cast<float>(sprite.rect.width),
                                                                  Length(ey) / static_cast<float>(sprite.rect.height));
  int level = 0;
  // The 0.3 moves to the smaller level early: scale 0.6 gives 0.74 + 0.3 and level 1, while 0.65
  // gives 0.92 and stays at 0.
  if (scale > 0) level = static_cast<int>(std::floor(std::log2(1.0f / scale) + 0.3f));
  // Enlarged sprites come out negative and take level 0. levelCount must be at least 1, or the
  // clamp bounds cross.
  return std::clamp(level, 0, levelCount - 1);
}
