// Distance functions that need more than one line, and the painter's conversion to an image.
#include "platform/gfx/Painter.h"

#include <numbers>

namespace Sdf {

float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  const size_t n = v.size();
  if (n < 3) return 1e9f;
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vector2 e = v[j] - v[i];
    const Vector2 w = p - v[i];
    const Vector2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Arc(Vector2 p, Vector2 center, float radius, float halfWidth, float a0, float a1) {
  const Vector2 q = p - center;
  // Screen angles: y grows downwards, so negate y to measure counter-clockwise as seen.
  float angle = std::atan2(-q.y, q.x);
  const float twoPi = 2 * std::numbers::pi_v<float>;
  while (angle < a0) angle += twoPi;
  while (angle > a0 + twoPi) angle -= twoPi;
  if (angle <= a1) return std::abs(Length(q) - radius) - halfWidth;
  const Vector2 e0{center.x + std::cos(a0) * radius, center.y - std::sin(a0) * radius};
  const Vector2 e1{center.x + std::cos(a1) * radius, center.y - std::sin(a1) * radius};
  return std::min(Length(p - e0), Length(p - e1)) - halfWidth;
}

std::vector<Vector2> StarPoints(Vector2 center, float outer, float inner, int points) {
  std::vector<Vector2> result;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = std::numbers::pi_v<float> * i / points;
    result.emplace_back(center.x + std::sin(a) * r, center.y - std::cos(a) * r);
  }
  return result;
}

}  // namespace Sdf

Painter::Painter(int width_, int height_)
    : width(width_), height(height_), pixels(static_cast<size_t>(width_) * height_ * 4, 0.0f) {}

Image Painter::ToImage() const {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const float* px = &pixels[i * 4];
    const float a = px[3];
    if (a <= 0.0f) continue;
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    image.pixels[i] = byte(px[0] / a) | byte(px[1] / a) << 8 | byte(px[2] / a) << 16 | byte(a) << 24;
  }
  return image;
}
