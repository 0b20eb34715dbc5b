// The game's built-in art, painted at start-up so the build needs no picture files: tile
// bodies, panels, buttons, the tray, the clock bar, stars, coins, a chest and the icons.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

// One painted picture before packing.
struct ArtPiece {
  std::string name;           // registry name, e.g. "Square/Body"
  Image image;                // the pixels
  Vector2 pivot{0.5f, 0.5f};  // normalised, (0, 0) bottom-left
  float pixelsPerUnit = 100;  // atlas pixels per world unit
  SpriteBorder border;        // 9-slice margins in pixels, zero for plain sprites
};

// An atlas image with the sprites placed in it (texture ids still 0).
struct PackedAtlas {
  Image image;
  std::vector<Sprite> sprites;  // each with its name, rect, pivot, density and border
};

// The picture a tile cell occupies: one world unit is this many pixels of "Square/Body".
inline constexpr float TilePixelsPerUnit = 160;

// What "Square/Body" covers around its pivot (the top face's centre), world units with y up: the
// face, its raised edge and its own soft shadow. The camera frames a board's tiles by it.
Rect TileBodyReach();
// The same for "Square/Shadow", the soft shadow an upper tile casts on the layer below.
Rect TileShadowReach();

std::vector<ArtPiece> PaintBuiltinArt();

// Packs pieces into one image 1024 pixels wide, each as low as it fits; `padding` pixels (a multiple of the mip step,
// 16, and at least 8) between pieces keep mip levels from bleeding into each other. Each piece's edge pixels are
// repeated 4 pixels outwards.
PackedAtlas PackAtlas(std::vector<ArtPiece> pieces, int padding = 16);

// Paints, packs, uploads and registers every built-in sprite. Answers the number registered.
int RegisterBuiltinArt(IRenderer& renderer, SpriteAtlas& atlas);
