// An RGBA colour in floats 0..1, straight (not premultiplied) alpha, as sprites, images
// and labels are tinted with; plus the handful of named colours the game uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

struct Color {
  float r = 1;  // red, 0..1, default 1
  float g = 1;  // green, 0..1, default 1
  float b = 1;  // blue, 0..1, default 1
  float a = 1;  // opacity, 0 transparent .. 1 opaque, default 1

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  // From 0xRRGGBB (opaque) or bytes, for colours written in the usual hex form.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }

  static constexpr Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;

  // Channel as a byte, rounded and clamped.
  static constexpr uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

  // The named colours, as static members so they read like the engine's other constants.
  static const Color white;
  static const Color black;
  static const Color clear;  // transparent black
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;
  static const Color gray;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};

inline std::ostream& operator<<(std::ostream& out, Color c) {
  return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
