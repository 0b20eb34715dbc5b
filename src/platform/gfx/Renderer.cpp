// The renderer's shared helpers: affine construction and the two convenience sprite draws
// that every back-end reduces to one SpriteDraw.
#include "platform/gfx/Renderer.h"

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
