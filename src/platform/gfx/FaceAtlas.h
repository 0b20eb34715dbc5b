// The face pictures tiles carry: the atlas baked at build time ("faces.png" with its index
// "faces.index"), registered as "Face/1", "Face/2", ...; simple painted faces when it is missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/ProceduralArt.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

inline constexpr int FaceCell = 128;  // atlas pixels of one painted face picture, square
// A face covers 0.78 of a tile cell at scale 1: it sits inside the tile's top face with a margin.
inline constexpr float FacePixelsPerUnit = FaceCell / 0.78f;
// Atlas pixels of one baked (emoji) face, square. On the 540x960 screen a face is drawn at most
// about 90 px wide: 96 px pictures are drawn near their own size, where 128 px ones were drawn
// from their 64 px halves for most tiles, and the atlas takes 3.3 MB instead of 5.4 MB.
inline constexpr int BakedFaceCell = 96;
inline constexpr float BakedFacePixelsPerUnit = BakedFaceCell / 0.78f;
// How many faces the painted fallback offers; the baked list holds more.
inline constexpr int ProceduralFaceCount = 48;

// The registry name of face id `id` (ids run from 1): "Face/7".
std::string FaceSpriteName(int id);

// An atlas index, one sprite a line: "<name> <x> <y> <width> <height> <pivotX> <pivotY> <ppu>
// [<left> <bottom> <right> <top>]" (pixel rect from the top-left, normalised pivot, pixels per
// unit, optional 9-slice border); '#' starts a comment. Bad lines log one warning each and are
// skipped. Sprites come back with texture 0.
std::vector<Sprite> ParseAtlasIndex(std::string_view text);
// Reads the index file the baker wrote. A file that is there but damaged (a line that does not
// read, or cut short before the baker's closing "# end N" line) gives no sprites and says why in
// problem, naming the file; a missing file gives none and leaves problem empty.
std::vector<Sprite> ReadAtlasIndex(const std::string& path, std::string* problem = nullptr);
// The index text for sprites laid out in an atlas, as the baker writes it.
std::string WriteAtlasIndex(const std::vector<Sprite>& sprites, std::string_view header);

// Uploads an atlas image and registers every sprite of its index. Answers the number registered.
int RegisterAtlas(IRenderer& renderer, SpriteAtlas& atlas, const Image& image, std::vector<Sprite> sprites);
// Registers the sprites of an atlas already made into `texture` (width x height pixels); sprites
// outside it are skipped with a warning each.
int RegisterSprites(SpriteAtlas& atlas, TextureId texture, int width, int height, std::vector<Sprite> sprites);

// Painted faces: 48 shape and colour pairs, each shape in its own colour, so that no two are
// told apart by colour alone.
PackedAtlas PaintProceduralFaces(int count = ProceduralFaceCount);
int RegisterProceduralFaces(IRenderer& renderer, SpriteAtlas& atlas);
