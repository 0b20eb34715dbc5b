// A sprite is a rectangle of a texture atlas with a pivot and a pixel density; the atlas
// registry finds sprites by name ("Square/Body", "Face/12", "Icon/Pause").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Vector.h"
#include "platform/gfx/Rect.h"

using TextureId = int;  // a texture owned by the renderer; 0 is no texture

// 9-slice border in atlas pixels: these margins keep their size when the sprite is stretched.
struct SpriteBorder {
  float left = 0;    // pixels kept at the left edge, default 0
  float bottom = 0;  // pixels kept at the bottom edge, default 0
  float right = 0;   // pixels kept at the right edge, default 0
  float top = 0;     // pixels kept at the top edge, default 0
  constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
  std::string name;           // registry name, e.g. "Square/Body"; empty for an anonymous sprite
  TextureId texture = 0;      // atlas texture; 0 means the sprite draws nothing
  RectInt rect;               // pixels inside the atlas, top-left origin
  Vector2 pivot{0.5f, 0.5f};  // normalised pivot inside rect, (0, 0) bottom-left, default centre
  float pixelsPerUnit = 100;  // atlas pixels per world unit, default 100
  SpriteBorder border;        // 9-slice margins, zero when the sprite is not sliced

  bool IsValid() const { return texture != 0 && rect.width > 0 && rect.height > 0; }
  // Size in world units at scale 1.
  Vector2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Local-space rectangle (world units) with the pivot at the origin.
  Rect LocalBounds() const {
    const Vector2 s = WorldSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
};

// Sprites by name. Pointers stay valid until the sprite of that name is replaced or Clear runs;
// keep the name, not the pointer, across a renderer restart.
class SpriteAtlas {
 public:
  // Adds or replaces; answers the stored sprite (its name set to `name`).
  const Sprite* Add(std::string_view name, Sprite sprite);
  // The sprite of that name, or null (a missing sprite logs one error line per name).
  const Sprite* Find(std::string_view name) const;
  // As Find, but silent: for optional art.
  const Sprite* TryFind(std::string_view name) const;
  bool Contains(std::string_view name) const { return TryFind(name) != nullptr; }
  std::vector<std::string> Names() const;  // sorted
  size_t Size() const { return sprites.size(); }
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<Sprite>, Hash, std::equal_to<>> sprites;
  mutable std::unordered_map<std::string, bool, Hash, std::equal_to<>> reportedMissing;
};
