// Face atlas index reading and writing, and the painted fallback faces used when the build
// could not bake the emoji atlas (no emoji font on the build machine).
#include "platform/gfx/FaceAtlas.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

#include "core/Debug.h"
#include "platform/gfx/Painter.h"

std::string FaceSpriteName(int id) { return "Face/" + std::to_string(id); }

namespace {

// The lines of an index; badLine is the number of the first line that did not read (0: none),
// and each such line is logged only when logEach is set.
std::vector<Sprite> ParseIndex(std::string_view text, bool logEach, int& badLine, std::optional<int>& endCount) {
  std::vector<Sprite> sprites;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  badLine = 0;
  endCount.reset();
  while (std::getline(lines, line)) {
    ++number;
    if (int count = 0; std::sscanf(line.c_str(), "# end %d", &count) == 1) endCount = count;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    Sprite sprite;
    if (!(words >> sprite.name)) continue;
    RectInt& r = sprite.rect;
    const bool ok = static_cast<bool>(words >> r.x >> r.y >> r.width >> r.height >> sprite.pivot.x >> sprite.pivot.y >>
                                      sprite.pixelsPerUnit) &&
                    r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && sprite.pixelsPerUnit > 0;
    if (!ok) {
      if (badLine == 0) badLine = number;
      if (logEach)
        Debug::LogWarning(Debug::Format("Atlas index line {0} skipped: {1}", {std::to_string(number), line}));
      continue;
    }
    SpriteBorder& b = sprite.border;
    if (!(words >> b.left >> b.bottom >> b.right >> b.top)) b = {};
    sprites.push_back(std::move(sprite));
  }
  return sprites;
}

}  // namespace

std::vector<Sprite> ParseAtlasIndex(std::string_view text) {
  int badLine = 0;
  std::optional<int> endCount;
  return ParseIndex(text, true, badLine, endCount);
}

std::vector<Sprite> ReadAtlasIndex(const std::string& path, std::string* problem) {
  std::ifstream in(path);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  int badLine = 0;
  std::optional<int> endCount;
  std::vector<Sprite> sprites = ParseIndex(text.str(), false, badLine, endCount);
  // The pictures of an index read only in part would be missing one by one: the whole file is
  // refused instead, so the painted pictures stand in for all of them.
  std::string why;
  if (badLine != 0) {
    why = "line " + std::to_string(badLine) + " does not read";
  } else if (!endCount) {
    why = "cut short (no end line)";
  } else if (*endCount != static_cast<int>(sprites.size())) {
    why = Debug::Format("{0} pictures where its end line says {1}",
                        {std::to_string(sprites.size()), std::to_string(*endCount)});
  }
  if (why.empty()) return sprites;
  if (problem != nullptr) *problem = path + " is damaged: " + why;
  return {};
}

std::string WriteAtlasIndex(const std::vector<Sprite>& sprites, std::string_view header) {
  std::ostringstream out;
  out.precision(9);  // floats read back exactly
  out << "# " << header << "\n# name x y width height pivotX pivotY pixelsPerUnit [left bottom right top]\n";
  for (const Sprite& s : sprites) {
    out << s.name << ' ' << s.rect.x << ' ' << s.rect.y << ' ' << s.rect.width << ' ' << s.rect.height << ' '
        << s.pivot.x << ' ' << s.pivot.y << ' ' << s.pixelsPerUnit;
    if (!s.border.IsZero())
      out << ' ' << s.border.left << ' ' << s.border.bottom << ' ' << s.border.right << ' ' << s.border.top;
    out << '\n';
  }
  // The reader knows the file whole by this line.
  out << "# end " << sprites.size() << '\n';
  return out.str();
}

int RegisterSprites(SpriteAtlas& atlas, TextureId texture, int width, int height, std::vector<Sprite> sprites) {
  if (texture == 0) return 0;
  int registered = 0;
  for (Sprite& sprite : sprites) {
    // Summed wide: a damaged index may hold rects near the end of an int.
    const int64_t right = static_cast<int64_t>(sprite.rect.x) + sprite.rect.width;
    const int64_t bottom = static_cast<int64_t>(sprite.rect.y) + sprite.rect.height;
    if (right > width || bottom > height) {
      Debug::LogWarning(Debug::Format("Sprite outside its atlas: {0}", {sprite.name}));
      continue;
    }
    sprite.texture = texture;
    const std::string name = sprite.name;
    atlas.Add(name, std::move(sprite));
    ++registered;
  }
  return registered;
}

int RegisterAtlas(IRenderer& renderer, SpriteAtlas& atlas, const Image& image, std::vector<Sprite> sprites) {
  return RegisterSprites(atlas, renderer.CreateTexture(image), image.width, image.height, std::move(sprites));
}

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

using Shape = float (*)(Vector2 p);  // distance in a 128 px cell, centre (64, 64)

std::vector<Vector2> RegularPolygon(int sides, float radius, float turn) {
  std::vector<Vector2> points;
  for (int i = 0; i < sides; ++i) {
    const float a = turn + 2 * Pi * i / sides;
    points.emplace_back(64 + std::sin(a) * radius, 64 - std::cos(a) * radius);
  }
  return points;
}

const Shape Shapes[] = {
    [](Vector2 p) {
      return Sdf::Circle(p, {64, 64}, 46);
    },
    [](Vector2 p) {
      return Sdf::RoundBox(p, {64, 64}, {42, 42}, 10);
    },
    [](Vector2 p) {
      static const auto pts = RegularPolygon(3, 54, 0);
      return Sdf::Polygon(p + Vector2{0, -8}, pts) - 4;
    },
    [](Vector2 p) {
      static const auto pts = RegularPolygon(4, 52, 0);
      return Sdf::Polygon(p, pts) - 3;
    },
    [](Vector2 p) {
      static const auto pts = Sdf::StarPoints({64, 68}, 56, 24, 5);
      return Sdf::Polygon(p, pts) - 3;
    },
    [](Vector2 p) {
      // Two circles over a downward point.
      static const std::vector<Vector2> tip{{24, 62}, {104, 62}, {64, 108}};
      return Sdf::Union(Sdf::Union(Sdf::Circle(p, {44, 48}, 24), Sdf::Circle(p, {84, 48}, 24)),
                        Sdf::Polygon(p, tip) - 2);
    },
    [](Vector2 p) {
      static const auto pts = RegularPolygon(6, 50, Pi / 6);
      return Sdf::Polygon(p, pts) - 3;
    },
    [](Vector2 p) {
      return Sdf::Union(Sdf::RoundBox(p, {64, 64}, {46, 16}, 6), Sdf::RoundBox(p, {64, 64}, {16, 46}, 6));
    },
    [](Vector2 p) {
      return Sdf::Subtract(Sdf::Circle(p, {64, 64}, 46), Sdf::Circle(p, {84, 52}, 38));
    },
    [](Vector2 p) {
      static const std::vector<Vector2> top{{64, 12}, {96, 76}, {32, 76}};
      return Sdf::Union(Sdf::Circle(p, {64, 80}, 32), Sdf::Polygon(p, top) - 1);
    },
    [](Vector2 p) {
      static const auto pts = RegularPolygon(5, 50, 0);
      return Sdf::Polygon(p, pts) - 3;
    },
    [](Vector2 p) {
      // A four-petal flower.
      float d = Sdf::Circle(p, {64, 64}, 18);
      for (Vector2 c : {Vector2{64, 36}, Vector2{92, 64}, Vector2{64, 92}, Vector2{36, 64}})
        d = Sdf::Union(d, Sdf::Circle(p, c, 22));
      return d;
    },
};

// One bright hue per shape, spread round the colour wheel.
const uint32_t Hues[] = {0xFF4D4D, 0x3D8BFF, 0x2ECC71, 0xFFB020, 0xB45CFF, 0xFF5FA8,
                         0x18C5C5, 0xFF7A1A, 0x6A5CFF, 0x8BD22B, 0xE8C100, 0x00A86B};

// The four inner marks that set apart faces of one shape.
float Mark(int kind, Vector2 p) {
  switch (kind) {
    case 1:
      return Sdf::Circle(p, {64, 66}, 12);
    case 2:
      return std::abs(Sdf::Circle(p, {64, 66}, 17)) - 5;
    case 3:
      return Sdf::RoundBox(p, {64, 66}, {22, 6}, 5);
    default:
      return 1e9f;
  }
}

}  // namespace

PackedAtlas PaintProceduralFaces(int count) {
  std::vector<ArtPiece> pieces;
  constexpr int ShapeCount = static_cast<int>(std::size(Shapes));
  for (int i = 0; i < count; ++i) {
    const int shapeIndex = i % ShapeCount;
    const int mark = (i / ShapeCount) % 4;
    const Shape shape = Shapes[shapeIndex];
    const Color hue = Color::Hex(Hues[shapeIndex]);
    Painter p(FaceCell, FaceCell);
    p.Shadow([shape](Vector2 q) { return shape(q - Vector2{0, 4}); }, Color::Hex(0x000000, 0.25f), 4);
    p.Fill(shape,
           VerticalGradient{Color::Lerp(hue, Color::white, 0.35f), Color::Lerp(hue, Color::black, 0.15f), 16, 112});
    p.Fill([mark](Vector2 q) { return Mark(mark, q); }, Color::Hex(0xFFFFFF, 0.92f));
    pieces.push_back({FaceSpriteName(i + 1), p.ToImage(), {0.5f, 0.5f}, FacePixelsPerUnit, {}});
  }
  return PackAtlas(std::move(pieces));
}

int RegisterProceduralFaces(IRenderer& renderer, SpriteAtlas& atlas) {
  static const PackedAtlas painted = PaintProceduralFaces();  // once per process
  PackedAtlas packed = painted;
  return RegisterAtlas(renderer, atlas, packed.image, std::move(packed.sprites));
}
