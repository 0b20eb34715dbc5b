// The renderer's shared helpers: affine construction and the two convenience sprite draws
// that every back-end reduces to one SpriteDraw.
#include "platform/gfx/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Affine2D Affine2D::TRS(Vector2 translation, float degrees, Vector2 scale) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

void IRenderer::DrawSprite(const Sprite& sprite, const Affine2D& localToScreen, Color tint, float fillAmount) {
  const Rect local = sprite.LocalBounds();
  Quad quad = Quad::FromRect(local);
  for (Vector2& corner : quad.corners) corner = localToScreen.Apply(corner);
  DrawSprite(sprite, quad, tint, fillAmount);
}

void IRenderer::DrawSprite(const Sprite& sprite, const Quad& quad, Color tint, float fillAmount) {
  SpriteDraw draw;
  draw.sprite = &sprite;
  draw.quad = quad;
  draw.tint = tint;
  draw.fillAmount = fillAmount;
  DrawSprite(draw);
}

int IRenderer::BestFitSize(std::string_view text, Vector2 box, int minSize, int maxSize, FontStyle style, bool wrap) {
  minSize = std::max(1, minSize);
  if (maxSize <= minSize) return minSize;
  Vector2 measured;
  const auto fits = [&](int size) {
    measured = MeasureText(text, static_cast<float>(size), style, wrap ? box.x : 0);
    return measured.x <= box.x && measured.y <= box.y;
  };
  // Text grows with its size, so the largest fitting size lies between lo (taken to fit) and hi
  // (known not to) and is found by halving that range. Each measure lays the text out, so the
  // first cut is made where the size at the top says the answer is: a line's width grows in
  // step with its size, a wrapped paragraph's height about with its square. That and its
  // neighbour usually settle it in three measures instead of six.
  int lo = minSize;
  int hi = maxSize;
  if (fits(hi)) return hi;
  if (measured.x > 0 && measured.y > 0) {
    const float byWidth = box.x / measured.x;
    const float byHeight = wrap ? std::sqrt(std::max(0.0f, box.y / measured.y)) : box.y / measured.y;
    const int guess = static_cast<int>(static_cast<float>(hi) * std::min(byWidth, byHeight));
    if (guess > lo && guess < hi) {
      const bool guessFits = fits(guess);
      (guessFits ? lo : hi) = guess;
      const int next = guessFits ? guess + 1 : guess - 1;
      if (next > lo && next < hi) (fits(next) ? lo : hi) = next;
    }
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}
