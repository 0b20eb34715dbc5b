// A small CPU painter for the game's built-in art: shapes given as signed distance functions
// (pixels, negative inside), filled with anti-aliased edges, gradients and soft shadows.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Vector.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Renderer.h"

namespace Sdf {

inline float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

inline float Circle(Vector2 p, Vector2 center, float radius) { return Length(p - center) - radius; }

// A rectangle of half extents `half` around `center` with corners rounded by `radius`.
inline float RoundBox(Vector2 p, Vector2 center, Vector2 half, float radius) {
  const float qx = std::abs(p.x - center.x) - half.x + radius;
  const float qy = std::abs(p.y - center.y) - half.y + radius;
  const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A stroke of half width `radius` from a to b with round caps.
inline float Segment(Vector2 p, Vector2 a, Vector2 b, float radius) {
  const Vector2 pa = p - a;
  const Vector2 ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return Length(pa - ba * h) - radius;
}

// A closed polygon (any winding), exact distance.
float Polygon(Vector2 p, const std::vector<Vector2>& points);

// A circular arc stroke: centre, radius, half width, from angle a0 to a1 (radians, y down,
// counter-clockwise on screen when a1 > a0), round caps.
float Arc(Vector2 p, Vector2 center, float radius, float halfWidth, float a0, float a1);

// The points of an n-pointed star (outer and inner radius), first point straight up.
std::vector<Vector2> StarPoints(Vector2 center, float outer, float inner, int points);

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }

}  // namespace Sdf

// Colour of a vertical gradient between y0 (top colour) and y1 (bottom colour).
struct VerticalGradient {
  Color top;
  Color bottom;
  float y0 = 0;
  float y1 = 1;
  Color operator()(Vector2 p) const { return Color::Lerp(top, bottom, (p.y - y0) / (y1 - y0)); }
};

class Painter {
 public:
  Painter(int width, int height);

  int Width() const { return width; }
  int Height() const { return height; }

  // Fills the shape `sdf(p) < 0` with shade(p), edges anti-aliased over `edge` pixels. Only
  // pixels inside `bounds` (pixel rect; empty = the whole canvas) are visited.
  template <class Shape, class Shade>
  void Fill(const Shape& sdf, const Shade& shade, RectInt bounds = {}, float edge = 1.0f) {
    Visit(bounds, [&](Vector2 p, float* px) {
      const float d = sdf(p);
      const float coverage = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
      if (coverage > 0) Blend(px, shade(p), coverage);
    });
  }
  template <class Shape>
  void Fill(const Shape& sdf, Color color, RectInt bounds = {}, float edge = 1.0f) {
    Fill(
        sdf, [color](Vector2) { return color; }, bounds, edge);
  }
  // A blurred copy of the shape: full colour well inside, fading over `blur` pixels each side
  // of the edge.
  template <class Shape>
  void Shadow(const Shape& sdf, Color color, float blur, RectInt bounds = {}) {
    Visit(bounds, [&](Vector2 p, float* px) {
      const float t = std::clamp((sdf(p) + blur) / (2 * blur), 0.0f, 1.0f);
      const float coverage = 1 - t * t * (3 - 2 * t);
      if (coverage > 0) Blend(px, color, coverage);
    });
  }

  Image ToImage() const;

 private:
  template <class F>
  void Visit(RectInt bounds, const F& f) {
    int x0 = 0, y0 = 0, x1 = width, y1 = height;
    if (bounds.width > 0 && bounds.height > 0) {
      x0 = std::max(0, bounds.x);
      y0 = std::max(0, bounds.y);
      x1 = std::min(width, bounds.x + bounds.width);
      y1 = std::min(height, bounds.y + bounds.height);
    }
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) f(Vector2{x + 0.5f, y + 0.5f}, &pixels[(static_cast<size_t>(y) * width + x) * 4]);
  }
  // Source-over in premultiplied floats.
  static void Blend(float* px, Color c, float coverage) {
    const float a = c.a * coverage;
    px[0] = c.r * a + px[0] * (1 - a);
    px[1] = c.g * a + px[1] * (1 - a);
    px[2] = c.b * a + px[2] * (1 - a);
    px[3] = a + px[3] * (1 - a);
  }

  int width;
  int height;
  std::vector<float> pixels;  // premultiplied RGBA, rows top first
};
