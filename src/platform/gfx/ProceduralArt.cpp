// The built-in art. Every picture is a few distance-field shapes with a gradient, a rim and a
// soft shadow; colours and sizes sit at the top so the look can be tuned in one place.
#include "platform/gfx/ProceduralArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Debug.h"
#include "platform/gfx/Painter.h"

namespace {

using Sdf::Arc;
using Sdf::Circle;
using Sdf::Intersect;
using Sdf::Polygon;
using Sdf::RoundBox;
using Sdf::Segment;
using Sdf::Subtract;
using Sdf::Union;

constexpr float Pi = std::numbers::pi_v<float>;

Color C(uint32_t hex, float alpha = 1) { return Color::Hex(hex, alpha); }

// ---- palette ---------------------------------------------------------------------------
// Tile: a cream top face standing on a thick caramel edge, like a lacquered game piece.
const Color TileTopLight = C(0xFFFFFA);
const Color TileTopDark = C(0xF6EAD0);
const Color TileRim = C(0xE2C99C);
const Color TileSideLight = C(0xF0B262);
const Color TileSideDark = C(0xB86A2A);
const Color TileSideRim = C(0x7A4118);
const Color ShadowColor = C(0x1B1440, 0.40f);

struct ButtonColors {
  const char* name = nullptr;
  Color top;
  Color bottom;
  Color lip;
};
const ButtonColors Buttons[] = {
    {"Green", C(0x8BE36B), C(0x3DB043), C(0x2A7F31)},  {"Blue", C(0x7CCBFF), C(0x2F86E6), C(0x1E5DAE)},
    {"Orange", C(0xFFD35C), C(0xFF9512), C(0xC56A00)}, {"Red", C(0xFF8A80), C(0xE8423B), C(0xA82A25)},
    {"Purple", C(0xC59BFF), C(0x8B55E8), C(0x5F33AE)}, {"Gray", C(0xE4E8F0), C(0xB4BCCB), C(0x7D8698)},
};

const Color GoldLight = C(0xFFF07A);
const Color GoldDark = C(0xFFB000);
const Color GoldRim = C(0xC97A00);

// ---- helpers ---------------------------------------------------------------------------

ArtPiece Piece(std::string name, const Painter& painter, Vector2 pivot = {0.5f, 0.5f}, float ppu = 100,
               SpriteBorder border = {}) {
  return {std::move(name), painter.ToImage(), pivot, ppu, border};
}

template <class Shape>
auto Shifted(const Shape& shape, Vector2 offset) {
  return [shape, offset](Vector2 p) { return shape(p - offset); };
}

// The thin light crescent just inside the top edge of a shape: reads as a polished rim.
template <class Shape>
auto TopCrescent(const Shape& shape, float inset, float drop) {
  return [shape, inset, drop](Vector2 p) { return Subtract(shape(p) + inset, shape(p - Vector2{0, drop}) + inset); };
}

// A white glyph with a soft drop shadow, the form of every icon.
template <class Shape>
ArtPiece Icon(std::string name, const Shape& glyph, int size = 96) {
  Painter p(size, size);
  p.Shadow(Shifted(glyph, {0, 3}), C(0x000000, 0.30f), 3);
  p.Fill(glyph, Color::white);
  return Piece(std::move(name), p);
}

// An arrowhead with its tip at `tip` pointing along unit `dir`.
std::vector<Vector2> ArrowHead(Vector2 tip, Vector2 dir, float length, float halfWidth) {
  const Vector2 n{-dir.y, dir.x};
  const Vector2 base = tip - dir * length;
  return {tip, base + n * halfWidth, base - n * halfWidth};
}

// ---- tiles -----------------------------------------------------------------------------

constexpr int TileCanvas = 176;
const Vector2 TileCenter{82, 78};  // centre of the top face, the sprite's pivot
const Vector2 TileHalf{70, 70};    // 140 px of a 160 px cell: a small gap between tiles
constexpr float TileRadius = 26;
const Vector2 TileDepth{3, 12};  // the edge shows below (and a little right of) the face
const Vector2 TilePivot{TileCenter.x / TileCanvas, 1 - TileCenter.y / TileCanvas};
constexpr float TileRimWidth = 1.5f;  // the dark line around the edge and the light one around the face
const Vector2 BodyShadowShift{2, 3};  // the body's own shadow, beyond the edge's depth
constexpr float BodyShadowBlur = 6;
constexpr float CastShadowGrow = 4;  // the cast shadow starts this far outside the slab
constexpr float CastShadowBlur = 12;

auto TileFace(float grow = 0) {
  return [grow](Vector2 p) { return RoundBox(p, TileCenter, TileHalf + Vector2{grow, grow}, TileRadius + grow); };
}

void PaintTiles(std::vector<ArtPiece>& out) {
  const auto face = TileFace();
  // The edge: every offset between the face and its full depth, so the side is a solid slab.
  const auto slab = [face](Vector2 p) {
    float d = face(p);
    for (float t = 0.25f; t <= 1.0f; t += 0.25f) d = Union(d, face(p - TileDepth * t));
    return d;
  };
  {
    Painter p(TileCanvas, TileCanvas);
    p.Shadow(Shifted(face, TileDepth + BodyShadowShift), ShadowColor, BodyShadowBlur);
    p.Fill([slab](Vector2 q) { return slab(q) - TileRimWidth; }, TileSideRim);
    p.Fill(slab, VerticalGradient{TileSideLight, TileSideDark, TileCenter.y + 30, TileCenter.y + TileHalf.y + 12});
    // A light line where the face meets the edge, then the face with a soft top-to-bottom shade.
    p.Fill(TileFace(TileRimWidth), TileRim);
    p.Fill(face, VerticalGradient{TileTopLight, TileTopDark, TileCenter.y - TileHalf.y, TileCenter.y + TileHalf.y});
    // Bevel: bright just inside the upper edge, a faint warm shade inside the lower one.
    p.Fill(TopCrescent(face, 2, 5), C(0xFFFFFF, 0.95f));
    p.Fill(TopCrescent(face, 2, -6), C(0xC89A5A, 0.22f));
    out.push_back(Piece("Square/Body", p, TilePivot, TilePixelsPerUnit));
  }
  {
    Painter p(TileCanvas, TileCanvas);
    p.Fill([slab](Vector2 q) { return slab(q) - 1.5f; }, C(0x1E1A3C, 0.42f));
    out.push_back(Piece("Square/Shade", p, TilePivot, TilePixelsPerUnit));
  }
  {
    Painter p(TileCanvas, TileCanvas);
    const auto ring = [face](Vector2 q) { return std::abs(face(q) + 1) - 4; };
    p.Shadow(ring, C(0xFFE35A, 0.8f), 5);
    p.Fill(ring, C(0xFFF3A0));
    out.push_back(Piece("Square/Highlight", p, TilePivot, TilePixelsPerUnit));
  }
  {
    // The soft shadow an upper tile casts on the layer below: the slab's outline, blurred wide.
    Painter p(TileCanvas, TileCanvas);
    p.Shadow([slab](Vector2 q) { return slab(q) + CastShadowGrow; }, C(0x120C30, 0.55f), CastShadowBlur);
    out.push_back(Piece("Square/Shadow", p, TilePivot, TilePixelsPerUnit));
  }
}

// Canvas pixels reaching left, right, up and down from the pivot, as world units around it (y up),
// no further than the canvas.
Rect ReachAroundPivot(float left, float right, float up, float down) {
  left = std::min(left, TileCenter.x);
  right = std::min(right, TileCanvas - TileCenter.x);
  up = std::min(up, TileCenter.y);
  down = std::min(down, TileCanvas - TileCenter.y);
  return {-left / TilePixelsPerUnit, -down / TilePixelsPerUnit, (left + right) / TilePixelsPerUnit,
          (up + down) / TilePixelsPerUnit};
}

// ---- panels, buttons, tray, bars ---------------------------------------------------------

void PaintPanels(std::vector<ArtPiece>& out) {
  {
    Painter p(128, 128);
    const auto body = [](Vector2 q) { return RoundBox(q, {64, 62}, {46, 46}, 26); };
    p.Shadow(Shifted(body, {0, 6}), C(0x1B1440, 0.30f), 10);
    p.Fill(body, VerticalGradient{C(0xFFFFFF), C(0xF1EEFA), 16, 108});
    p.Fill(TopCrescent(body, 1, 3), C(0xFFFFFF));
    out.push_back(Piece("UI/Panel", p, {0.5f, 0.5f}, 100, {46, 46, 46, 46}));
  }
  {
    Painter p(96, 96);
    p.Fill([](Vector2 q) { return RoundBox(q, {48, 48}, {40, 40}, 24); }, Color::white);
    out.push_back(Piece("UI/RoundedRect", p, {0.5f, 0.5f}, 100, {34, 34, 34, 34}));
  }
  {
    Painter p(32, 32);
    p.Fill([](Vector2) { return -100.0f; }, Color::white);
    out.push_back(Piece("UI/White", p));
  }
  {
    Painter p(128, 128);
    p.Fill([](Vector2 q) { return Circle(q, {64, 64}, 60); }, Color::white);
    out.push_back(Piece("UI/Circle", p));
  }
  {
    Painter p(128, 128);
    p.Shadow([](Vector2 q) { return Circle(q, {64, 64}, 20); }, C(0xFFFFFF, 1), 42);
    out.push_back(Piece("FX/Glow", p));
  }
  {
    Painter p(96, 96);
    const auto sparkle = [](Vector2 q) {
      const Vector2 d = q - Vector2{48, 48};
      const float ax = std::abs(d.x);
      const float ay = std::abs(d.y);
      // A four-pointed star: thin where both offsets are large.
      return std::sqrt(ax * ay) * 1.6f + std::max(ax, ay) * 0.35f - 16;
    };
    p.Shadow(sparkle, C(0xFFFFFF, 0.6f), 6);
    p.Fill(sparkle, Color::white);
    out.push_back(Piece("FX/Sparkle", p));
  }
  {
    // The tooltip's pointer: a rounded triangle pointing down, its tip at the bottom centre.
    Painter p(64, 48);
    const std::vector<Vector2> tip{{8, 6}, {56, 6}, {32, 42}};
    p.Shadow([tip](Vector2 q) { return Polygon(q - Vector2{0, 3}, tip) - 3; }, C(0x1B1440, 0.30f), 4);
    p.Fill([tip](Vector2 q) { return Polygon(q, tip) - 3; }, Color::white);
    out.push_back(Piece("UI/Pointer", p, {0.5f, 0.0f}));
  }
  {
    // Behind the board: deep indigo, a little lighter towards the top where the light comes from.
    Painter p(16, 512);
    p.Fill([](Vector2) { return -100.0f; }, VerticalGradient{C(0x2E3580), C(0x151638), 0, 512});
    out.push_back(Piece("UI/Backdrop", p));
  }
  {
    // A soft sky from light blue to indigo: stretched over the whole screen.
    Painter p(16, 512);
    p.Fill([](Vector2) { return -100.0f; }, VerticalGradient{C(0x7FD3F7), C(0x5B5FDB), 0, 512});
    out.push_back(Piece("UI/Background", p));
  }

  for (const ButtonColors& b : Buttons) {
    Painter p(128, 112);
    const auto body = [](Vector2 q) { return RoundBox(q, {64, 46}, {56, 38}, 28); };
    p.Shadow(Shifted(body, {0, 12}), C(0x1B1440, 0.28f), 6);
    p.Fill(Shifted(body, {0, 7}), b.lip);
    p.Fill(body, VerticalGradient{b.top, b.bottom, 8, 84});
    p.Fill(TopCrescent(body, 2, 5), C(0xFFFFFF, 0.55f));
    // Gloss on the upper half.
    p.Fill([](Vector2 q) { return RoundBox(q, {64, 28}, {46, 14}, 14); }, C(0xFFFFFF, 0.16f));
    out.push_back(Piece(std::string("Button/") + b.name, p, {0.5f, 0.5f}, 100, {40, 44, 40, 40}));

    Painter r(128, 136);
    const auto disc = [](Vector2 q) { return Circle(q, {64, 60}, 56); };
    r.Shadow(Shifted(disc, {0, 12}), C(0x1B1440, 0.28f), 6);
    r.Fill(Shifted(disc, {0, 7}), b.lip);
    r.Fill(disc, VerticalGradient{b.top, b.bottom, 4, 116});
    r.Fill(TopCrescent(disc, 2, 5), C(0xFFFFFF, 0.55f));
    r.Fill([](Vector2 q) { return RoundBox(q, {64, 36}, {36, 16}, 16); }, C(0xFFFFFF, 0.16f));
    out.push_back(Piece(std::string("Button/Round") + b.name, r, {0.5f, 1 - 60.0f / 136}));
  }

  {
    Painter p(128, 128);
    const auto body = [](Vector2 q) { return RoundBox(q, {64, 60}, {54, 50}, 30); };
    p.Shadow(Shifted(body, {0, 8}), C(0x1B1440, 0.35f), 8);
    p.Fill(Shifted(body, {0, 5}), C(0x2E3590));
    p.Fill(body, VerticalGradient{C(0x7D8CF0), C(0x4A55C8), 10, 110});
    p.Fill(TopCrescent(body, 2, 4), C(0xFFFFFF, 0.45f));
    out.push_back(Piece("UI/Tray", p, {0.5f, 0.5f}, 100, {44, 44, 44, 44}));
  }
  {
    Painter p(112, 112);
    const auto slot = [](Vector2 q) { return RoundBox(q, {56, 56}, {48, 48}, 18); };
    p.Fill(slot, C(0x262C7A, 0.55f));
    // Inner shadow along the top edge: the slot reads as sunk into the tray.
    p.Fill(TopCrescent(slot, 0, 6), C(0x0E1040, 0.35f));
    p.Fill([slot](Vector2 q) { return Subtract(slot(q) + 0, slot(q + Vector2{0, 2}) + 0); }, C(0xFFFFFF, 0.18f));
    out.push_back(Piece("UI/TraySlot", p, {0.5f, 0.5f}, 100, {28, 28, 28, 28}));
  }
  {
    // The rim a slot shows when the tray fills up: a bright ring with a soft glow, tinted by use.
    Painter p(112, 112);
    const auto ring = [](Vector2 q) { return std::abs(RoundBox(q, {56, 56}, {47, 47}, 18)) - 2.5f; };
    p.Shadow(ring, C(0xFFFFFF, 0.7f), 5);
    p.Fill(ring, Color::white);
    p.Fill([](Vector2 q) { return RoundBox(q, {56, 56}, {46, 46}, 17); }, C(0xFFFFFF, 0.16f));
    out.push_back(Piece("UI/SlotRim", p));
  }
  {
    Painter p(128, 48);
    const auto track = [](Vector2 q) { return RoundBox(q, {64, 24}, {60, 20}, 20); };
    p.Fill(track, C(0x232857, 0.6f));
    p.Fill(TopCrescent(track, 0, 5), C(0x000000, 0.25f));
    out.push_back(Piece("UI/BarBack", p, {0.5f, 0.5f}, 100, {24, 22, 24, 22}));
  }
  {
    Painter p(128, 48);
    const auto bar = [](Vector2 q) { return RoundBox(q, {64, 24}, {58, 16}, 16); };
    p.Fill(bar, VerticalGradient{C(0xC8F76A), C(0x38B54A), 8, 40});
    p.Fill([](Vector2 q) { return RoundBox(q, {64, 17}, {50, 4}, 4); }, C(0xFFFFFF, 0.45f));
    out.push_back(Piece("UI/BarFill", p, {0.5f, 0.5f}, 100, {24, 22, 24, 22}));
  }
  {
    // The clock's last seconds.
    Painter p(128, 48);
    const auto bar = [](Vector2 q) { return RoundBox(q, {64, 24}, {58, 16}, 16); };
    p.Fill(bar, VerticalGradient{C(0xFF9A7A), C(0xE0332B), 8, 40});
    p.Fill([](Vector2 q) { return RoundBox(q, {64, 17}, {50, 4}, 4); }, C(0xFFFFFF, 0.45f));
    out.push_back(Piece("UI/BarFillRed", p, {0.5f, 0.5f}, 100, {24, 22, 24, 22}));
  }
  {
    // A star threshold on the clock bar: a small notch.
    Painter p(16, 48);
    p.Fill([](Vector2 q) { return RoundBox(q, {8, 24}, {2.5f, 18}, 2); }, C(0xFFFFFF, 0.85f));
    out.push_back(Piece("UI/BarMark", p));
  }
  {
    Painter p(48, 48);
    p.Shadow([](Vector2 q) { return Circle(q, {24, 26}, 19); }, C(0x000000, 0.25f), 3);
    p.Fill([](Vector2 q) { return Circle(q, {24, 24}, 21); }, Color::white);
    p.Fill([](Vector2 q) { return Circle(q, {24, 24}, 17.5f); }, VerticalGradient{C(0xFF7A6E), C(0xE53935), 6, 42});
    out.push_back(Piece("UI/Badge", p));
  }
}

// ---- stars, coin, chest --------------------------------------------------------------------

void PaintRewards(std::vector<ArtPiece>& out) {
  const auto starPoints = Sdf::StarPoints({64, 66}, 54, 25, 5);
  const auto star = [starPoints](Vector2 q) { return Polygon(q, starPoints) - 5; };
  const auto inner = [starPoints](Vector2 q) { return Polygon(q, starPoints) + 3; };
  {
    Painter p(128, 128);
    p.Shadow(Shifted(star, {0, 4}), C(0x5A3200, 0.35f), 4);
    p.Fill(star, GoldRim);
    p.Fill(inner, VerticalGradient{GoldLight, GoldDark, 16, 112});
    p.Fill(
        [starPoints](Vector2 q) {
          return Subtract(Polygon(q, starPoints) + 3, Polygon(q - Vector2{0, 5}, starPoints) + 3);
        },
        C(0xFFFFFF, 0.6f));
    out.push_back(Piece("UI/Star", p));
  }
  {
    Painter p(128, 128);
    p.Fill(star, C(0x6B7591));
    p.Fill(inner, VerticalGradient{C(0xC3CADB), C(0x939DB6), 16, 112});
    out.push_back(Piece("UI/StarEmpty", p));
  }
  {
    Painter p(96, 96);
    const auto coin = [](Vector2 q) { return Circle(q, {48, 46}, 42); };
    p.Shadow(Shifted(coin, {0, 5}), C(0x5A3200, 0.35f), 3);
    p.Fill(Shifted(coin, {0, 3}), GoldRim);
    p.Fill(coin, VerticalGradient{GoldLight, GoldDark, 6, 88});
    p.Fill([](Vector2 q) { return std::abs(Circle(q, {48, 46}, 31)) - 2.5f; }, C(0xD88A00, 0.8f));
    const auto mark = Sdf::StarPoints({48, 47}, 20, 9, 5);
    p.Fill([mark](Vector2 q) { return Polygon(q, mark) - 1.5f; }, C(0xE89A00));
    p.Fill([mark](Vector2 q) { return Polygon(q - Vector2{0, -1.5f}, mark) - 1.5f; }, C(0xFFF4B0));
    p.Fill(TopCrescent(coin, 2, 4), C(0xFFFFFF, 0.7f));
    out.push_back(Piece("UI/Coin", p));
  }
  {
    Painter p(160, 144);
    const auto base = [](Vector2 q) { return RoundBox(q, {80, 96}, {64, 36}, 10); };
    const auto lid = [](Vector2 q) {
      return Union(RoundBox(q, {80, 56}, {66, 16}, 8),
                   Intersect(Circle(q, {80, 90}, 72), RoundBox(q, {80, 40}, {66, 26}, 18)));
    };
    p.Shadow(Shifted(base, {0, 8}), C(0x2A1400, 0.35f), 6);
    p.Fill(base, VerticalGradient{C(0xB86E34), C(0x7A3F17), 60, 132});
    p.Fill(lid, VerticalGradient{C(0xD58A48), C(0x9A5220), 14, 72});
    // Gold bands and the lock plate.
    for (float x : {36.0f, 124.0f}) {
      p.Fill(
          [x](Vector2 q) {
            return RoundBox(q, {x, 84}, {8, 48}, 3);
          },
          VerticalGradient{GoldLight, GoldDark, 30, 132});
    }
    p.Fill([](Vector2 q) { return RoundBox(q, {80, 72}, {66, 5}, 3); }, VerticalGradient{GoldLight, GoldDark, 66, 78});
    p.Fill([](Vector2 q) { return RoundBox(q, {80, 82}, {13, 16}, 5); }, VerticalGradient{GoldLight, GoldDark, 66, 98});
    p.Fill([](Vector2 q) { return Union(Circle(q, {80, 79}, 4), RoundBox(q, {80, 87}, {2, 6}, 1)); }, C(0x5A3200));
    p.Fill(TopCrescent(lid, 2, 4), C(0xFFFFFF, 0.35f));
    out.push_back(Piece("UI/Chest", p));
  }
  {
    // The chest opened: the lid thrown back behind the box, gold light spilling out of it.
    Painter p(160, 144);
    const auto base = [](Vector2 q) { return RoundBox(q, {80, 100}, {64, 32}, 10); };
    const auto lid = [](Vector2 q) {
      return Union(RoundBox(q, {80, 30}, {62, 12}, 8),
                   Intersect(Circle(q, {80, 58}, 66), RoundBox(q, {80, 20}, {62, 16}, 12)));
    };
    const auto mouth = [](Vector2 q) { return RoundBox(q, {80, 68}, {60, 8}, 6); };
    p.Shadow(Shifted(base, {0, 8}), C(0x2A1400, 0.35f), 6);
    p.Fill(lid, VerticalGradient{C(0x9A5220), C(0xC27B3E), 6, 44});
    p.Fill([](Vector2 q) { return RoundBox(q, {80, 40}, {62, 4}, 2); }, VerticalGradient{GoldLight, GoldDark, 36, 44});
    p.Shadow([](Vector2 q) { return Circle(q, {80, 64}, 22); }, C(0xFFF3A0, 0.9f), 26);
    p.Fill(mouth, VerticalGradient{C(0xFFF7C0), C(0xFFC23A), 60, 76});
    p.Fill(base, VerticalGradient{C(0xB86E34), C(0x7A3F17), 70, 132});
    for (float x : {36.0f, 124.0f}) {
      p.Fill(
          [x](Vector2 q) {
            return RoundBox(q, {x, 100}, {8, 32}, 3);
          },
          VerticalGradient{GoldLight, GoldDark, 68, 132});
    }
    p.Fill([](Vector2 q) { return RoundBox(q, {80, 76}, {66, 5}, 3); }, VerticalGradient{GoldLight, GoldDark, 70, 82});
    p.Fill(
        [](Vector2 q) {
          return RoundBox(q, {80, 92}, {12, 12}, 4);
        },
        VerticalGradient{GoldLight, GoldDark, 80, 104});
    out.push_back(Piece("UI/ChestOpen", p));
  }
}

// ---- praise ------------------------------------------------------------------------------

// A gold ribbon carrying one to three stars: a streak of sets, warmer with each.
void PaintPraise(std::vector<ArtPiece>& out) {
  const char* names[] = {"FX/Good", "FX/Great", "FX/Excellent"};
  const Color ribbons[][2] = {{C(0x7CCBFF), C(0x2F86E6)}, {C(0xC59BFF), C(0x8B55E8)}, {C(0xFF8A80), C(0xE8423B)}};
  for (int level = 0; level < 3; ++level) {
    Painter p(320, 128);
    const auto ribbon = [](Vector2 q) { return RoundBox(q, {160, 66}, {146, 40}, 30); };
    p.Shadow(Shifted(ribbon, {0, 6}), C(0x1B1440, 0.35f), 8);
    p.Fill(ribbon, VerticalGradient{ribbons[level][0], ribbons[level][1], 26, 106});
    p.Fill(TopCrescent(ribbon, 2, 5), C(0xFFFFFF, 0.5f));
    const int stars = level + 1;
    for (int i = 0; i < stars; ++i) {
      const float x = 160 + (static_cast<float>(i) - (stars - 1) / 2.0f) * 74;
      const auto points = Sdf::StarPoints({x, 66}, 32, 15, 5);
      p.Shadow([points](Vector2 q) { return Polygon(q - Vector2{0, 3}, points) - 3; }, C(0x5A3200, 0.35f), 3);
      p.Fill([points](Vector2 q) { return Polygon(q, points) - 3; }, GoldRim);
      p.Fill([points](Vector2 q) { return Polygon(q, points); }, VerticalGradient{GoldLight, GoldDark, 36, 96});
    }
    out.push_back(Piece(names[level], p));
  }
}

// ---- icons -------------------------------------------------------------------------------

void PaintIcons(std::vector<ArtPiece>& out) {
  out.push_back(Icon("Icon/Pause", [](Vector2 q) {
    return Union(RoundBox(q, {35, 48}, {9, 28}, 5), RoundBox(q, {61, 48}, {9, 28}, 5));
  }));
  const std::vector<Vector2> play{{32, 20}, {32, 76}, {78, 48}};
  out.push_back(Icon("Icon/Play", [play](Vector2 q) { return Polygon(q, play) - 4; }));
  const std::vector<Vector2> ff1{{18, 24}, {18, 72}, {50, 48}};
  const std::vector<Vector2> ff2{{46, 24}, {46, 72}, {78, 48}};
  out.push_back(Icon("Icon/Skip", [ff1, ff2](Vector2 q) {
    return Union(Union(Polygon(q, ff1) - 3, Polygon(q, ff2) - 3), RoundBox(q, {82, 48}, {4, 25}, 3));
  }));
  out.push_back(Icon("Icon/Close", [](Vector2 q) {
    return Union(Segment(q, {28, 28}, {68, 68}, 8), Segment(q, {68, 28}, {28, 68}, 8));
  }));
  out.push_back(Icon("Icon/Plus", [](Vector2 q) {
    return Union(RoundBox(q, {48, 48}, {30, 8}, 4), RoundBox(q, {48, 48}, {8, 30}, 4));
  }));
  out.push_back(Icon("Icon/Check", [](Vector2 q) {
    return Union(Segment(q, {22, 50}, {40, 68}, 8), Segment(q, {40, 68}, {74, 28}, 8));
  }));
  out.push_back(Icon("Icon/Settings", [](Vector2 q) {
    const Vector2 d = q - Vector2{48, 48};
    const float step = 2 * Pi / 8;
    const float angle = std::atan2(d.y, d.x);
    const float sector = std::round(angle / step) * step;
    const float cs = std::cos(-sector);
    const float sn = std::sin(-sector);
    const Vector2 r{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    const float teeth = RoundBox(r, {30, 0}, {10, 8}, 3);
    return Subtract(Union(Circle(d, {0, 0}, 28), teeth), Circle(d, {0, 0}, 11));
  }));

  const std::vector<Vector2> speaker{{18, 37}, {33, 37}, {52, 20}, {52, 76}, {33, 59}, {18, 59}};
  const auto speakerShape = [speaker](Vector2 q) { return Polygon(q, speaker) - 3; };
  out.push_back(Icon("Icon/Sound", [speakerShape](Vector2 q) {
    return Union(speakerShape(q),
                 Union(Arc(q, {54, 48}, 14, 4, -0.85f, 0.85f), Arc(q, {54, 48}, 27, 4, -0.85f, 0.85f)));
  }));
  out.push_back(Icon("Icon/SoundOff", [speakerShape](Vector2 q) {
    return Union(speakerShape(q), Union(Segment(q, {62, 36}, {82, 60}, 5), Segment(q, {82, 36}, {62, 60}, 5)));
  }));
  // A phone with its buzz on either side.
  out.push_back(Icon("Icon/Vibrate", [](Vector2 q) {
    const float phone = Subtract(RoundBox(q, {48, 48}, {15, 25}, 6), RoundBox(q, {48, 45}, {9, 16}, 2));
    const float right = Union(Arc(q, {48, 48}, 25, 4, -0.5f, 0.5f), Arc(q, {48, 48}, 35, 4, -0.42f, 0.42f));
    const float left =
        Union(Arc(q, {48, 48}, 25, 4, Pi - 0.5f, Pi + 0.5f), Arc(q, {48, 48}, 35, 4, Pi - 0.42f, Pi + 0.42f));
    return Union(Union(phone, Circle(q, {48, 66}, 2.5f)), Union(right, left));
  }));
  const auto note = [](Vector2 q) {
    const auto head = [q](Vector2 c) {
      const Vector2 d = q - c;
      return (Sdf::Length({d.x / 12, d.y / 9}) - 1) * 9;
    };
    const std::vector<Vector2> beam{{37, 14}, {80, 6}, {80, 18}, {37, 26}};
    return Union(
        Union(head({31, 70}), head({68, 62})),
        Union(Union(RoundBox(q, {40, 44}, {3.5f, 28}, 2), RoundBox(q, {77, 36}, {3.5f, 28}, 2)), Polygon(q, beam)));
  };
  out.push_back(Icon("Icon/Music", note));
  out.push_back(Icon("Icon/MusicOff", [note](Vector2 q) {
    return Union(Subtract(note(q), Segment(q, {14, 14}, {82, 82}, 10)), Segment(q, {16, 16}, {80, 80}, 5));
  }));

  out.push_back(Icon("Icon/Hint", [](Vector2 q) {
    float d = Union(Circle(q, {48, 40}, 23), RoundBox(q, {48, 62}, {12, 10}, 4));
    d = Union(d, RoundBox(q, {48, 76}, {9, 5}, 4));
    d = Subtract(d, RoundBox(q, {48, 66}, {14, 1.5f}, 1));
    // A short ray on each side and above: the bulb is lit.
    for (float a : {0.5f, 1.5707f, 2.64f}) {
      const Vector2 dir{std::cos(a), -std::sin(a)};
      d = Union(d, Segment(q, Vector2{48, 40} + dir * 31, Vector2{48, 40} + dir * 40, 3.5f));
    }
    return d;
  }));
  out.push_back(Icon("Icon/Shuffle", [](Vector2 q) {
    const float a = Union(Union(Segment(q, {14, 32}, {32, 32}, 5), Segment(q, {32, 32}, {56, 64}, 5)),
                          Segment(q, {56, 64}, {70, 64}, 5));
    float b = Union(Union(Segment(q, {14, 64}, {32, 64}, 5), Segment(q, {32, 64}, {56, 32}, 5)),
                    Segment(q, {56, 32}, {70, 32}, 5));
    b = Subtract(b, Segment(q, {32, 32}, {56, 64}, 10));  // gap where the paths cross
    const auto head1 = ArrowHead({86, 64}, {1, 0}, 20, 13);
    const auto head2 = ArrowHead({86, 32}, {1, 0}, 20, 13);
    return Union(Union(a, b), Union(Polygon(q, head1) - 2, Polygon(q, head2) - 2));
  }));
  out.push_back(Icon("Icon/Revert", [](Vector2 q) {
    // An arc over the top from the right round to the left, ending in a head pointing down.
    const Vector2 c{52, 54};
    const float arc = Arc(q, c, 24, 6, -0.7f, Pi);
    const auto head = ArrowHead({28, 76}, {0, 1}, 20, 15);
    return Union(arc, Polygon(q, head) - 2);
  }));
  out.push_back(Icon("Icon/Replay", [](Vector2 q) {
    const Vector2 c{48, 50};
    const float a0 = 1.2f;
    const float arc = Arc(q, c, 25, 6, a0, a0 + 5.0f);
    const Vector2 end{c.x + std::cos(a0) * 25, c.y - std::sin(a0) * 25};
    const Vector2 dir{std::sin(a0), std::cos(a0)};  // clockwise tangent on screen
    const auto head = ArrowHead(end + dir * 14, dir, 22, 15);
    return Union(arc, Polygon(q, head) - 2);
  }));
  const std::vector<Vector2> house{{48, 14}, {84, 46}, {74, 46}, {74, 80}, {22, 80}, {22, 46}, {12, 46}};
  out.push_back(Icon("Icon/Home", [house](Vector2 q) {
    return Subtract(Polygon(q, house) - 2, RoundBox(q, {48, 70}, {9, 12}, 3));
  }));
  const std::vector<Vector2> lens{{60, 48}, {84, 32}, {84, 64}};
  out.push_back(Icon("Icon/Video", [lens](Vector2 q) {
    return Union(RoundBox(q, {38, 48}, {26, 20}, 7), Polygon(q, lens) - 3);
  }));
  out.push_back(Icon("Icon/Lock", [](Vector2 q) {
    const float shackle = Arc(q, {48, 40}, 17, 5, 0, Pi);
    const float legs = Union(RoundBox(q, {31, 46}, {5, 8}, 2), RoundBox(q, {65, 46}, {5, 8}, 2));
    const float body = RoundBox(q, {48, 64}, {25, 19}, 6);
    return Union(Union(shackle, legs),
                 Subtract(body, Union(Circle(q, {48, 60}, 5), RoundBox(q, {48, 68}, {2.5f, 7}, 1))));
  }));
}

// ---- daily reward, prize wheel, quests -------------------------------------------------------

// The wheel's eight segment colours, counted anticlockwise from the pointer at the top.
const Color WheelSegments[] = {C(0xFF9512), C(0x2F86E6), C(0x3DB043), C(0x8B55E8),
                               C(0xE8423B), C(0x1FA7A0), C(0xF2B705), C(0xD6459B)};

void PaintRetention(std::vector<ArtPiece>& out) {
  {
    // The wheel face: eight wedges from the top, anticlockwise, in a gold rim with a hub.
    constexpr float size = 256;
    const Vector2 c{size / 2, size / 2};
    constexpr float radius = 118;
    Painter p(static_cast<int>(size), static_cast<int>(size));
    p.Shadow([c](Vector2 q) { return Circle(q, c + Vector2{0, 5}, radius + 6); }, C(0x1B1440, 0.35f), 8);
    p.Fill([c](Vector2 q) { return Circle(q, c, radius + 8); }, VerticalGradient{GoldLight, GoldRim, 4, 252});
    const float step = Pi / 4;
    for (int i = 0; i < 8; ++i) {
      const float from = step * static_cast<float>(i);
      const auto wedge = [c, from, step](Vector2 q) {
        const Vector2 d = q - c;
        // Angle from the top, anticlockwise on screen (y grows downwards in the picture).
        float a = std::atan2(-d.x, -d.y);
        if (a < 0) a += 2 * Pi;
        const float r = Sdf::Length(d);
        const float mid = from + step / 2;
        float off = std::abs(a - mid);
        off = std::min(off, 2 * Pi - off);
        return std::max(Circle(q, c, radius), (off - step / 2) * r);
      };
      p.Fill(wedge, WheelSegments[i]);
    }
    // Thin light lines between the wedges, pegs on the rim and the hub.
    for (int i = 0; i < 8; ++i) {
      const float a = step * static_cast<float>(i);
      const Vector2 dir{-std::sin(a), -std::cos(a)};
      p.Fill([c, dir](Vector2 q) { return Segment(q, c, c + dir * radius, 1.2f); }, C(0xFFFFFF, 0.7f));
      p.Fill([c, dir](Vector2 q) { return Circle(q, c + dir * (radius + 1), 4.5f); }, C(0xFFF8D0));
    }
    p.Fill([c](Vector2 q) { return Circle(q, c, 22); }, VerticalGradient{GoldLight, GoldDark, c.y - 22, c.y + 22});
    p.Fill([c](Vector2 q) { return Circle(q, c, 11); }, C(0xFFFFFF, 0.85f));
    out.push_back(Piece("UI/Wheel", p));
  }
  {
    // The pointer above the wheel: a red drop pointing down.
    Painter p(64, 80);
    const std::vector<Vector2> tip{{10, 22}, {54, 22}, {32, 74}};
    const auto shape = [tip](Vector2 q) { return Union(Polygon(q, tip) - 3, Circle(q, {32, 24}, 20)); };
    p.Shadow(Shifted(shape, {0, 4}), C(0x1B1440, 0.35f), 4);
    p.Fill([shape](Vector2 q) { return shape(q) - 2; }, C(0xFFFFFF));
    p.Fill(shape, VerticalGradient{C(0xFF8A80), C(0xD32F2F), 4, 74});
    p.Fill([](Vector2 q) { return Circle(q, {32, 24}, 7); }, C(0xFFFFFF, 0.9f));
    out.push_back(Piece("UI/WheelPointer", p));
  }
  out.push_back(Icon("Icon/Calendar", [](Vector2 q) {
    float d = Subtract(RoundBox(q, {48, 54}, {32, 28}, 7), RoundBox(q, {48, 60}, {26, 17}, 3));
    d = Union(d, RoundBox(q, {48, 36}, {32, 8}, 5));
    for (float x : {32.0f, 64.0f}) d = Union(d, RoundBox(q, {x, 24}, {4, 9}, 3));
    for (float x : {34.0f, 48.0f, 62.0f})
      for (float y : {53.0f, 67.0f}) d = Union(d, RoundBox(q, {x, y}, {4, 4}, 1.5f));
    return d;
  }));
  out.push_back(Icon("Icon/Trophy", [](Vector2 q) {
    const float cup = Intersect(Circle(q, {48, 30}, 28), RoundBox(q, {48, 38}, {28, 24}, 2));
    const float handles = Union(Arc(q, {24, 36}, 10, 4, 1.2f, 4.8f), Arc(q, {72, 36}, 10, 4, -1.7f, 1.9f));
    const float stem = Union(RoundBox(q, {48, 66}, {5, 8}, 2), RoundBox(q, {48, 78}, {18, 5}, 3));
    return Union(Union(cup, handles), stem);
  }));
}

}  // namespace

std::vector<ArtPiece> PaintBuiltinArt() {
  std::vector<ArtPiece> pieces;
  PaintTiles(pieces);
  PaintPanels(pieces);
  PaintRewards(pieces);
  PaintIcons(pieces);
  PaintPraise(pieces);
  PaintRetention(pieces);
  return pieces;
}

PackedAtlas PackAtlas(std::vector<ArtPiece> pieces, int padding) {
  constexpr int AtlasWidth = 1024;
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const ArtPiece& a, const ArtPiece& b) { return a.image.height > b.image.height; });
  const auto roundUp = [padding](int v) { return (v + padding - 1) / padding * padding; };
  PackedAtlas atlas;
  std::vector<RectInt> places;
  // Skyline packing: the lowest place each piece fits, leftmost among equals. A tall narrow
  // piece (the 512 px background) then makes a column of its own instead of a row of its height.
  struct Step {
    int x, width, top;  // the columns [x, x + width) are taken down to `top`
  };
  std::vector<Step> skyline{{0, AtlasWidth, padding}};
  int bottom = padding;
  for (const ArtPiece& piece : pieces) {
    const int span = roundUp(piece.image.width) + padding;
    int bestX = -1;
    int bestY = 0;
    for (const Step& step : skyline) {
      const int x = std::max(step.x, padding);
      if (x + piece.image.width + padding > AtlasWidth) break;
      int y = 0;
      for (const Step& under : skyline)
        if (under.x < x + span && under.x + under.width > x) y = std::max(y, under.top);
      if (bestX < 0 || y < bestY) {
        bestX = x;
        bestY = y;
      }
    }
    if (bestX < 0) {  // wider than the atlas: its own row at the bottom, as the shelves had it
      bestX = padding;
      bestY = bottom;
    }
    places.push_back({bestX, bestY, piece.image.width, piece.image.height});
    // The columns it covers now end below it and its padding.
    const int end = bestX + span;
    const int top = bestY + roundUp(piece.image.height) + padding;
    std::vector<Step> next;
    for (const Step& step : skyline) {
      if (step.x < bestX) next.push_back({step.x, std::min(step.width, bestX - step.x), step.top});
      if (step.x + step.width > end) {
        const int from = std::max(step.x, end);
        next.push_back({from, step.x + step.width - from, step.top});
      }
    }
    next.push_back({bestX, span, top});
    std::sort(next.begin(), next.end(), [](const Step& a, const Step& b) { return a.x < b.x; });
    skyline = std::move(next);
    bottom = std::max(bottom, top);
  }
  atlas.image.width = AtlasWidth;
  atlas.image.height = roundUp(bottom);
  atlas.image.pixels.assign(static_cast<size_t>(atlas.image.width) * atlas.image.height, 0);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const ArtPiece& piece = pieces[i];
    const RectInt& r = places[i];
    // The picture, with its edge pixels repeated a few pixels into the padding: a filtering
    // renderer sampling at the very edge of a stretched sprite (a full-screen background) then
    // blends the edge with itself instead of fading it out.
    constexpr int Extrude = 4;
    const int w = piece.image.width;
    const int h = piece.image.height;
    for (int row = -Extrude; row < h + Extrude; ++row) {
      const int sy = std::clamp(row, 0, h - 1);
      for (int col = -Extrude; col < w + Extrude; ++col) {
        const int sx = std::clamp(col, 0, w - 1);
        atlas.image.pixels[static_cast<size_t>(r.y + row) * atlas.image.width + r.x + col] =
            piece.image.pixels[static_cast<size_t>(sy) * w + sx];
      }
    }
    Sprite sprite;
    sprite.name = piece.name;
    sprite.rect = r;
    sprite.pivot = piece.pivot;
    sprite.pixelsPerUnit = piece.pixelsPerUnit;
    sprite.border = piece.border;
    atlas.sprites.push_back(std::move(sprite));
  }
  return atlas;
}

int RegisterBuiltinArt(IRenderer& renderer, SpriteAtlas& atlas) {
  // Painted once per process: every back-end a test run makes gets the same pixels.
  static const PackedAtlas painted = PackAtlas(PaintBuiltinArt());
  PackedAtlas packed = painted;
  const TextureId texture = renderer.CreateTexture(packed.image);
  if (texture == 0) {
    Debug::LogError("Built-in art could not be uploaded");
    return 0;
  }
  for (Sprite& sprite : packed.sprites) {
    sprite.texture = texture;
    const std::string name = sprite.name;
    atlas.Add(name, std::move(sprite));
  }
  return static_cast<int>(packed.sprites.size());
}

Rect TileBodyReach() {
  // The face with its light rim, the edge below and right of it with its dark rim (each filled
  // edge's smoothed last pixel ends up to a pixel further out), and the body's own shadow, which
  // ends one blur beyond the shifted face.
  const Vector2 shadow = TileDepth + BodyShadowShift;
  const float rim = TileRimWidth + 1;
  const float left = std::max(TileHalf.x + rim, TileHalf.x - shadow.x + BodyShadowBlur);
  const float right = std::max(TileHalf.x + TileDepth.x + rim, TileHalf.x + shadow.x + BodyShadowBlur);
  const float up = std::max(TileHalf.y + rim, TileHalf.y - shadow.y + BodyShadowBlur);
  const float down = std::max(TileHalf.y + TileDepth.y + rim, TileHalf.y + shadow.y + BodyShadowBlur);
  return ReachAroundPivot(left, right, up, down);
}

Rect TileShadowReach() {
  // Fades to nothing where the distance to the slab reaches the blur less the growth.
  const float beyond = CastShadowBlur - CastShadowGrow;
  return ReachAroundPivot(TileHalf.x + beyond, TileHalf.x + TileDepth.x + beyond, TileHalf.y + beyond,
                          TileHalf.y + TileDepth.y + beyond);
}
