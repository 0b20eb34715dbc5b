// Axis-aligned rectangles: float rectangles in screen or world space, and integer pixel
// rectangles inside an image or atlas.
#pragma once

#include <ostream>

#include "platform/Vector.h"

// A float rectangle. In screen space (x, y) is the bottom-left corner, y grows upwards.
struct Rect {
  float x = 0;       // left edge
  float y = 0;       // bottom edge (screen and world space grow upwards)
  float width = 0;   // extent along x, >= 0
  float height = 0;  // extent along y, >= 0

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// An integer pixel rectangle inside an image; (x, y) is the top-left pixel, as images are stored.
struct RectInt {
  int x = 0;       // left column
  int y = 0;       // top row
  int width = 0;   // columns
  int height = 0;  // rows
  constexpr bool operator==(const RectInt&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ')';
}
