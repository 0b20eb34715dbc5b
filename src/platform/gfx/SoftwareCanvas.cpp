// The software rasteriser. Pixels are sampled at their centres; blending works on two 8-bit
// channels per 32-bit multiply. The build compiles this file optimised in every configuration.
#include "platform/gfx/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// x * (255 - alpha) / 255 for the two channels held in bits 0-7 and 16-23 of `pair`.
inline uint32_t ScalePair(uint32_t pair, uint32_t keep) {
  uint32_t x = pair * keep;
  x = (x + 0x00800080u + ((x >> 8) & 0x00FF00FFu)) >> 8;
  return x & 0x00FF00FFu;
}

// Source-over of a premultiplied colour onto a pixel.
inline uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t keep = 255 - (src >> 24);
  if (keep == 0) return src;
  return src + (ScalePair(dst & 0x00FF00FFu, keep) | ScalePair((dst >> 8) & 0x00FF00FFu, keep) << 8);
}

// A premultiplied tint as 0..256 factors per channel.
struct Tint {
  uint32_t r, g, b, a;
  bool identity;
};

Tint MakeTint(Color c) {
  const auto f = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  Tint t{f(c.r * a), f(c.g * a), f(c.b * a), f(a), false};
  t.identity = t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
  return t;
}

// Each colour factor is at most the alpha factor and each premultiplied channel at most its
// alpha, so the result stays a valid premultiplied colour without clamping.
inline uint32_t Apply(const Tint& t, uint32_t p) {
  const uint32_t a = ((p >> 24) * t.a) >> 8;
  const uint32_t r = ((p >> 16 & 0xFF) * t.r) >> 8;
  const uint32_t g = ((p >> 8 & 0xFF) * t.g) >> 8;
  const uint32_t b = ((p & 0xFF) * t.b) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

uint32_t Premultiplied(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  return static_cast<uint32_t>(Color::Byte(a)) << 24 | static_cast<uint32_t>(Color::Byte(c.r * a)) << 16 |
         static_cast<uint32_t>(Color::Byte(c.g * a)) << 8 | Color::Byte(c.b * a);
}

// Pixel index range [first, last) whose centres fall in [from, to).
inline void Span(float from, float to, int lo, int hi, int& first, int& last) {
  first = std::max(lo, static_cast<int>(std::ceil(from - 0.5f)));
  last = std::min(hi, static_cast<int>(std::ceil(to - 0.5f)));
}

}  // namespace

namespace {

inline uint32_t Premultiply(uint32_t p) {  // 0xAABBGGRR straight in, 0xAARRGGBB premultiplied out
  const uint32_t a = p >> 24;
  const uint32_t r = ((p & 0xFF) * a + 127) / 255;
  const uint32_t g = ((p >> 8 & 0xFF) * a + 127) / 255;
  const uint32_t b = ((p >> 16 & 0xFF) * a + 127) / 255;
  return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

SoftTexture MakeSoftTexture(const Image& image) {
  SoftTexture t{image.width, image.height, std::vector<uint32_t>(image.pixels.size())};
  for (size_t i = 0; i < image.pixels.size(); ++i) t.pixels[i] = Premultiply(image.pixels[i]);
  return t;
}

SoftTexture MakeSoftTexture(Image&& image) {
  SoftTexture t{image.width, image.height, std::move(image.pixels)};
  for (uint32_t& p : t.pixels) p = Premultiply(p);
  image = Image{};
  return t;
}

SoftTexture HalveSoftTexture(const SoftTexture& src) {
  SoftTexture dst{src.width / 2, src.height / 2, {}};
  dst.pixels.resize(static_cast<size_t>(dst.width) * dst.height);
  const size_t stride = static_cast<size_t>(src.width);
  for (int y = 0; y < dst.height; ++y) {
    const uint32_t* row0 = &src.pixels[static_cast<size_t>(y) * 2 * stride];
    const uint32_t* row1 = row0 + stride;
    uint32_t* out = &dst.pixels[static_cast<size_t>(y) * dst.width];
    for (int x = 0; x < dst.width; ++x) {
      const uint32_t q[4] = {row0[2 * x], row0[2 * x + 1], row1[2 * x], row1[2 * x + 1]};
      // Two channels at a time: the sums of four bytes fit in the ten bits between them.
      uint32_t rb = 0, ag = 0;
      for (uint32_t p : q) {
        rb += p & 0x00FF00FFu;
        ag += p >> 8 & 0x00FF00FFu;
      }
      rb = ((rb + 0x00020002u) >> 2) & 0x00FF00FFu;
      ag = ((ag + 0x00020002u) >> 2) & 0x00FF00FFu;
      out[x] = ag << 8 | rb;
    }
  }
  return dst;
}

int SoftMipLevelCount(int width, int height, int maxLevels) {
  int levels = 1;
  while (levels < maxLevels && width % 2 == 0 && height % 2 == 0 && width >= 32 && height >= 32) {
    width /= 2;
    height /= 2;
    ++levels;
  }
  return levels;
}

std::vector<SoftTexture> SoftMipChain(SoftTexture base, int maxLevels) {
  const int count = SoftMipLevelCount(base.width, base.height, maxLevels);
  std::vector<SoftTexture> levels;
  levels.reserve(static_cast<size_t>(count));
  levels.push_back(std::move(base));
  while (static_cast<int>(levels.size()) < count) levels.push_back(HalveSoftTexture(levels.back()));
  return levels;
}

RectInt SoftLevelWindow(int levelWidth, int levelHeight, const RectInt& rect, int level, int margin) {
  const int block = 1 << level;
  const auto down = [block](int v) { return v >= 0 ? v / block : -((-v + block - 1) / block); };
  const int x0 = std::clamp(down(rect.x) - margin, 0, levelWidth);
  const int y0 = std::clamp(down(rect.y) - margin, 0, levelHeight);
  const int x1 = std::clamp(down(rect.x + rect.width + block - 1) + margin, x0, levelWidth);
  const int y1 = std::clamp(down(rect.y + rect.height + block - 1) + margin, y0, levelHeight);
  return {x0, y0, x1 - x0, y1 - y0};
}

SoftTexture CutSoftLevel(RawImageFile& file, const RectInt& rect, int level, int margin) {
  // Each texel of level k is made from an aligned block of 2^k by 2^k whole-size texels, so a
  // window whose edges fall on block edges halves to exactly the texels of the whole chain.
  const int block = 1 << level;
  const int levelWidth = file.Width() >> level;
  const int levelHeight = file.Height() >> level;
  const RectInt c = SoftLevelWindow(levelWidth, levelHeight, rect, level, margin);
  if (c.width <= 0 || c.height <= 0) return {};
  SoftTexture window = MakeSoftTexture(file.Read(c.x * block, c.y * block, c.width * block, c.height * block));
  if (window.pixels.empty()) return {};
  for (int k = 0; k < level; ++k) window = HalveSoftTexture(window);
  return {levelWidth, levelHeight, std::move(window.pixels), c.x, c.y, c.width, c.height};
}

void SoftwareCanvas::Target(uint32_t* pixels_, int width_, int height_, int pitch_) {
  pixels = pixels_;
  width = width_;
  height = height_;
  pitch = pitch_;
  ClearClip();
}

void SoftwareCanvas::SetClip(int x0, int y0, int x1, int y1) {
  clipX0 = std::clamp(x0, 0, width);
  clipY0 = std::clamp(y0, 0, height);
  clipX1 = std::clamp(x1, clipX0, width);
  clipY1 = std::clamp(y1, clipY0, height);
}

void SoftwareCanvas::Clear(Color color) {
  const uint32_t c = Premultiplied(color.WithAlpha(1));
  for (int y = 0; y < height; ++y) std::fill_n(pixels + static_cast<size_t>(y) * pitch, width, c);
}

namespace {

// Narrows [lo, hi) to the pixel columns x for which start + x * step may lie in [0, 1), with a
// pixel to spare on each side; false when none can.
bool InsideSpan(float start, float step, int& lo, int& hi) {
  if (std::abs(step) < 1e-9f) return start >= 0 && start < 1;
  float a = -start / step;
  float b = (1 - start) / step;
  if (a > b) std::swap(a, b);
  if (a > static_cast<float>(hi) || b < static_cast<float>(lo)) return false;
  lo = std::max(lo, static_cast<int>(std::floor(a)) - 1);
  hi = std::min(hi, static_cast<int>(std::ceil(b)) + 2);
  return lo < hi;
}

}  // namespace

void SoftwareCanvas::DrawTexture(const SoftTexture& texture, float u0, float v0, float u1, float v1, Vector2 origin,
                                 Vector2 ex, Vector2 ey, Color tint) {
  if (!pixels || texture.width <= 0 || texture.height <= 0 || tint.a <= 0) return;
  const Tint t = MakeTint(tint);
  const float tw = static_cast<float>(texture.width);
  const float th = static_cast<float>(texture.height);
  // Texel coordinates are the whole texture's; the window's first texel is tex[0].
  const int left = texture.left, top = texture.top;
  const int right = left + texture.HeldWidth() - 1, bottom = top + texture.HeldHeight() - 1;
  const size_t stride = static_cast<size_t>(texture.HeldWidth());
  if (texture.pixels.size() < stride * static_cast<size_t>(texture.HeldHeight())) return;
  const uint32_t* tex = texture.pixels.data();
  const auto plot = [&](uint32_t* dst, uint32_t s) {
    if (s == 0) return;
    if (!t.identity) s = Apply(t, s);
    *dst = Over(s, *dst);
  };

  const bool axisAligned = std::abs(ex.y) < 0.01f && std::abs(ey.x) < 0.01f && ex.x > 0 && ey.y > 0;
  if (axisAligned) {
    int x0, x1, y0, y1;
    Span(origin.x, origin.x + ex.x, clipX0, clipX1, x0, x1);
    Span(origin.y, origin.y + ey.y, clipY0, clipY1, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;
    // Texel columns for every pixel column, computed once per draw.
    columns.resize(static_cast<size_t>(x1 - x0));
    const float du = (u1 - u0) / ex.x;
    for (int x = x0; x < x1; ++x) {
      const float u = u0 + (x + 0.5f - origin.x) * du;
      columns[static_cast<size_t>(x - x0)] = std::clamp(static_cast<int>(u * tw), left, right) - left;
    }
    const float dv = (v1 - v0) / ey.y;
    for (int y = y0; y < y1; ++y) {
      const float v = v0 + (y + 0.5f - origin.y) * dv;
      const uint32_t* row = tex + static_cast<size_t>(std::clamp(static_cast<int>(v * th), top, bottom) - top) * stride;
      uint32_t* dst = pixels + static_cast<size_t>(y) * pitch + x0;
      const int* col = columns.data();
      if (t.identity) {
        for (int i = 0, n = x1 - x0; i < n; ++i) {
          const uint32_t s = row[col[i]];
          if (s == 0) continue;
          dst[i] = (s >> 24) == 255 ? s : Over(s, dst[i]);
        }
      } else if (t.a == 256) {
        // An opaque tint keeps opaque texels opaque: no blending inside a shape.
        for (int i = 0, n = x1 - x0; i < n; ++i) {
          const uint32_t s = row[col[i]];
          if (s == 0) continue;
          dst[i] = (s >> 24) == 255 ? Apply(t, s) : Over(Apply(t, s), dst[i]);
        }
      } else {
        for (int i = 0, n = x1 - x0; i < n; ++i) plot(dst + i, row[col[i]]);
      }
    }
    return;
  }

  // Any parallelogram: each pixel centre mapped back to (s, t) in the unit square.
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::abs(det) < 1e-6f) return;
  const Vector2 corners[4] = {origin, origin + ex, origin + ey, origin + ex + ey};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vector2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  int x0, x1, y0, y1;
  Span(minX, maxX, clipX0, clipX1, x0, x1);
  Span(minY, maxY, clipY0, clipY1, y0, y1);
  const float isx = ey.y / det, isy = -ey.x / det;  // d s / d x, d s / d y
  const float itx = -ex.y / det, ity = ex.x / det;  // d t / d x, d t / d y
  // Each pixel's (s, t) comes from its own position, not from a sum along the row, so a pixel
  // reads the same texel whatever clip the row starts at (a redrawn region matches the frame).
  for (int y = y0; y < y1; ++y) {
    const float py = y + 0.5f - origin.y;
    const float rowS = (0.5f - origin.x) * isx + py * isy;
    const float rowT = (0.5f - origin.x) * itx + py * ity;
    uint32_t* dst = pixels + static_cast<size_t>(y) * pitch;
    // Only the part of the row inside the picture, widened by a pixel each side so the test
    // below still decides each edge pixel: a turned picture covers about half its bounding box.
    int lo = x0, hi = x1;
    if (!InsideSpan(rowS, isx, lo, hi) || !InsideSpan(rowT, itx, lo, hi)) continue;
    for (int x = lo; x < hi; ++x) {
      const float s = rowS + static_cast<float>(x) * isx;
      const float tt = rowT + static_cast<float>(x) * itx;
      if (s < 0 || s >= 1 || tt < 0 || tt >= 1) continue;
      const int tx = std::clamp(static_cast<int>((u0 + s * (u1 - u0)) * tw), left, right) - left;
      const int ty = std::clamp(static_cast<int>((v0 + tt * (v1 - v0)) * th), top, bottom) - top;
      plot(dst + x, tex[static_cast<size_t>(ty) * stride + static_cast<size_t>(tx)]);
    }
  }
}

void SoftwareCanvas::DrawMask(const SoftMask& mask, int x, int y, Color tint) {
  if (!pixels || mask.width <= 0 || mask.height <= 0 || tint.a <= 0) return;
  const Tint t = MakeTint(tint);
  const int x0 = std::max(x, clipX0), x1 = std::min(x + mask.width, clipX1);
  const int y0 = std::max(y, clipY0), y1 = std::min(y + mask.height, clipY1);
  for (int row = y0; row < y1; ++row) {
    const uint8_t* src = mask.coverage.data() + static_cast<size_t>(row - y) * mask.width + (x0 - x);
    uint32_t* dst = pixels + static_cast<size_t>(row) * pitch;
    for (int col = x0; col < x1; ++col, ++src) {
      if (*src == 0) continue;
      const uint32_t s = *src * 0x01010101u;  // white, premultiplied by the coverage
      if (t.identity) {
        dst[col] = *src == 255 ? s : Over(s, dst[col]);
      } else {
        const uint32_t tinted = Apply(t, s);
        dst[col] = (t.a == 256 && *src == 255) ? tinted : Over(tinted, dst[col]);
      }
    }
  }
}

void SoftwareCanvas::FillParallelogram(Vector2 origin, Vector2 ex, Vector2 ey, Color color) {
  if (!pixels || color.a <= 0) return;
  const uint32_t c = Premultiplied(color);
  const bool axisAligned = std::abs(ex.y) < 0.01f && std::abs(ey.x) < 0.01f;
  if (axisAligned) {
    // Either direction of the spans works for a plain rectangle.
    const float left = std::min(origin.x, origin.x + ex.x), right = std::max(origin.x, origin.x + ex.x);
    const float top = std::min(origin.y, origin.y + ey.y), bottom = std::max(origin.y, origin.y + ey.y);
    int x0, x1, y0, y1;
    Span(left, right, clipX0, clipX1, x0, x1);
    Span(top, bottom, clipY0, clipY1, y0, y1);
    for (int y = y0; y < y1; ++y) {
      uint32_t* dst = pixels + static_cast<size_t>(y) * pitch;
      if ((c >> 24) == 255) {
        std::fill(dst + x0, dst + std::max(x0, x1), c);
      } else {
        for (int x = x0; x < x1; ++x) dst[x] = Over(c, dst[x]);
      }
    }
    return;
  }
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::abs(det) < 1e-6f) return;
  const Vector2 corners[4] = {origin, origin + ex, origin + ey, origin + ex + ey};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vector2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  int x0, x1, y0, y1;
  Span(minX, maxX, clipX0, clipX1, x0, x1);
  Span(minY, maxY, clipY0, clipY1, y0, y1);
  const float isx = ey.y / det, isy = -ey.x / det;
  const float itx = -ex.y / det, ity = ex.x / det;
  for (int y = y0; y < y1; ++y) {
    const float py = y + 0.5f - origin.y;
    const float rowS = (0.5f - origin.x) * isx + py * isy;
    const float rowT = (0.5f - origin.x) * itx + py * ity;
    uint32_t* dst = pixels + static_cast<size_t>(y) * pitch;
    // Only the part of the row inside the picture, widened by a pixel each side so the test
    // below still decides each edge pixel: a turned picture covers about half its bounding box.
    int lo = x0, hi = x1;
    if (!InsideSpan(rowS, isx, lo, hi) || !InsideSpan(rowT, itx, lo, hi)) continue;
    for (int x = lo; x < hi; ++x) {
      const float s = rowS + static_cast<float>(x) * isx;
      const float t = rowT + static_cast<float>(x) * itx;
      if (s >= 0 && s < 1 && t >= 0 && t < 1) dst[x] = Over(c, dst[x]);
    }
  }
}
