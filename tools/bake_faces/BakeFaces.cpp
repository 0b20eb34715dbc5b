// Build-time baker of the game's picture atlases: the faces from the emoji font named on the
// command line (painted shapes when it is missing) and the painted tile and interface art.
//
//   bake_faces --list assets/faces.txt --font NotoColorEmoji.ttf --out build/assets
//
// Writes faces.{png,rgba,index} and art.{png,rgba,index} into --out. A missing font or glyph
// only warns: the build always gets a complete face set.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/WriteThenRename.h"
#include "platform/gfx/FaceAtlas.h"
#include "platform/gfx/ImageOps.h"
#include "platform/gfx/ProceduralArt.h"
#include "platform/gfx/SoftMipFile.h"
#include "platform/sdl/SdlImage.h"

namespace {

struct FaceEntry {
  int id = 0;
  char32_t codePoint = 0;
  std::string name;
};

// The committed face list: "<id> <hex code point> <name...>", '#' comments.
std::vector<FaceEntry> ReadList(const std::string& path) {
  std::ifstream in(path);
  std::vector<FaceEntry> entries;
  std::string line;
  while (std::getline(in, line)) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    FaceEntry e;
    std::string hex;
    if (!(words >> e.id >> hex)) continue;
    e.codePoint = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    std::getline(words >> std::ws, e.name);
    entries.push_back(e);
  }
  return entries;
}

// Premultiplied float RGBA, the form in which resampling and shadows are exact.
struct Px {
  float r = 0, g = 0, b = 0, a = 0;
};

std::vector<Px> FromSurface(SDL_Surface* surface) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  std::vector<Px> out(static_cast<size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const uint32_t p = row[x];
      const float a = (p >> 24) / 255.0f;
      out[static_cast<size_t>(y) * argb->w + x] = {((p >> 16) & 0xFF) / 255.0f * a, ((p >> 8) & 0xFF) / 255.0f * a,
                                                   (p & 0xFF) / 255.0f * a, a};
    }
  }
  SDL_FreeSurface(argb);
  return out;
}

// Area-averaging downscale of a w x h picture by `scale` (< 1) into a cell, centred at (cx, cy).
void Resample(const std::vector<Px>& src, int w, int h, float scale, std::vector<Px>& cell, int cellSize, float cx,
              float cy) {
  const float x0 = cx - w * scale / 2;
  const float y0 = cy - h * scale / 2;
  for (int oy = 0; oy < cellSize; ++oy) {
    for (int ox = 0; ox < cellSize; ++ox) {
      // The output pixel's footprint in source pixels.
      const float sx0 = (ox - x0) / scale, sx1 = (ox + 1 - x0) / scale;
      const float sy0 = (oy - y0) / scale, sy1 = (oy + 1 - y0) / scale;
      if (sx1 <= 0 || sy1 <= 0 || sx0 >= w || sy0 >= h) continue;
      Px sum;
      float area = 0;
      for (int sy = std::max(0, static_cast<int>(sy0)); sy < std::min(h, static_cast<int>(std::ceil(sy1))); ++sy) {
        const float fy = std::min(sy1, sy + 1.0f) - std::max(sy0, static_cast<float>(sy));
        for (int sx = std::max(0, static_cast<int>(sx0)); sx < std::min(w, static_cast<int>(std::ceil(sx1))); ++sx) {
          const float f = fy * (std::min(sx1, sx + 1.0f) - std::max(sx0, static_cast<float>(sx)));
          const Px& p = src[static_cast<size_t>(sy) * w + sx];
          sum = {sum.r + p.r * f, sum.g + p.g * f, sum.b + p.b * f, sum.a + p.a * f};
          area += f;
        }
      }
      const float full = (sx1 - sx0) * (sy1 - sy0);  // outside the source counts as transparent
      if (area > 0)
        cell[static_cast<size_t>(oy) * cellSize + ox] = {sum.r / full, sum.g / full, sum.b / full, sum.a / full};
    }
  }
}

// A soft contact shadow under the picture: its alpha, shifted down and blurred.
void AddShadow(std::vector<Px>& cell, int size, int drop, int blur, float strength) {
  std::vector<float> alpha(cell.size(), 0);
  for (int y = drop; y < size; ++y)
    for (int x = 0; x < size; ++x)
      alpha[static_cast<size_t>(y) * size + x] = cell[static_cast<size_t>(y - drop) * size + x].a;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<float> next(alpha.size(), 0);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float s = 0;
        int n = 0;
        for (int dy = -blur; dy <= blur; ++dy)
          for (int dx = -blur; dx <= blur; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx >= 0 && sy >= 0 && sx < size && sy < size) s += alpha[static_cast<size_t>(sy) * size + sx];
            ++n;
          }
        next[static_cast<size_t>(y) * size + x] = s / n;
      }
    alpha = std::move(next);
  }
  for (size_t i = 0; i < cell.size(); ++i) {
    const float sa = alpha[i] * strength;  // black shadow, premultiplied colour stays 0
    Px& p = cell[i];
    p = {p.r, p.g, p.b, p.a + sa * (1 - p.a)};
  }
}

Image ToImage(const std::vector<Px>& cell, int size) {
  Image image{size, size, std::vector<uint32_t>(cell.size(), 0)};
  const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (size_t i = 0; i < cell.size(); ++i) {
    const Px& p = cell[i];
    if (p.a <= 0) continue;
    image.pixels[i] = byte(p.r / p.a) | byte(p.g / p.a) << 8 | byte(p.b / p.a) << 16 | byte(p.a) << 24;
  }
  return image;
}

// Every listed emoji, or nothing at all when the font cannot serve them: a half emoji, half
// painted set would look broken.
std::vector<ArtPiece> BakeEmoji(const std::vector<FaceEntry>& list, const std::string& fontPath) {
  if (fontPath.empty()) {
    std::fprintf(stderr, "bake_faces: warning: no emoji font given; painting simple faces\n");
    return {};
  }
  if (TTF_Init() != 0) return {};
  // Noto Color Emoji is a bitmap font with one strike, 109 px.
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 109);
  if (!font) {
    std::fprintf(stderr, "bake_faces: warning: emoji font %s not opened (%s); painting simple faces\n",
                 fontPath.c_str(), TTF_GetError());
    TTF_Quit();
    return {};
  }
  std::vector<ArtPiece> pieces;
  for (const FaceEntry& entry : list) {
    SDL_Surface* glyph = TTF_GlyphIsProvided32(font, entry.codePoint)
                             ? TTF_RenderGlyph32_Blended(font, entry.codePoint, SDL_Color{255, 255, 255, 255})
                             : nullptr;
    if (!glyph) {
      std::fprintf(stderr, "bake_faces: warning: no glyph for face %d (%s); painting simple faces\n", entry.id,
                   entry.name.c_str());
      pieces.clear();
      break;
    }
    const std::vector<Px> source = FromSurface(glyph);
    // Fit inside the cell with room for the shadow; the picture rides a little high so the
    // shadow below it stays inside the cell.
    constexpr int Cell = BakedFaceCell;
    constexpr float FitPixels = Cell * (116.0f / 128);
    const float scale = std::min(FitPixels / glyph->w, FitPixels / glyph->h);
    std::vector<Px> cell(static_cast<size_t>(Cell) * Cell);
    Resample(source, glyph->w, glyph->h, scale, cell, Cell, Cell / 2.0f, Cell / 2.0f - 1.5f);
    SDL_FreeSurface(glyph);
    AddShadow(cell, Cell, 2, 2, 0.28f);
    pieces.push_back({FaceSpriteName(entry.id), ToImage(cell, Cell), {0.5f, 0.5f}, BakedFacePixelsPerUnit, {}});
  }
  TTF_CloseFont(font);
  TTF_Quit();
  return pieces;
}

bool WriteAtlas(const PackedAtlas& atlas, const std::string& dir, const std::string& name, const std::string& header) {
  // The PNG is for people and for the fallback; the game starts from the raw copy.
  const std::string base = dir + "/" + name;
  return tools::WriteThenRename(base + ".png", [&](const std::string& file) { return SavePng(atlas.image, file); }) &&
         tools::WriteThenRename(base + ".rgba",
                                [&](const std::string& file) { return SaveRawImage(atlas.image, file); }) &&
         tools::WriteThenRename(base + ".mips",
                                [&](const std::string& file) { return SaveSoftMipFile(atlas.image, file); }) &&
         tools::WriteThenRename(base + ".index", [&](const std::string& file) {
           std::ofstream index(file);
           index << WriteAtlasIndex(atlas.sprites, header);
           return static_cast<bool>(index.flush());
         });
}

}  // namespace

int main(int argc, char** argv) {
  std::string list;
  std::string font;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--list")
      list = argv[i + 1];
    else if (key == "--font")
      font = argv[i + 1];
    else if (key == "--out")
      out = argv[i + 1];
  }
  if (list.empty() || out.empty()) {
    std::fprintf(stderr, "usage: bake_faces --list FACES.txt [--font EMOJI.ttf] --out DIR\n");
    return 2;
  }
  const std::vector<FaceEntry> entries = ReadList(list);
  if (entries.empty()) std::fprintf(stderr, "bake_faces: warning: face list %s is empty or missing\n", list.c_str());

  std::vector<ArtPiece> faces = BakeEmoji(entries, font);
  const bool emoji = !faces.empty();
  const int painted = std::max<int>(ProceduralFaceCount, static_cast<int>(entries.size()));
  const PackedAtlas faceAtlas = emoji ? PackAtlas(std::move(faces)) : PaintProceduralFaces(painted);
  const std::string source = emoji ? "emoji" : "painted";
  if (!WriteAtlas(faceAtlas, out, "faces", std::string("faces baked by bake_faces (") + source + ")") ||
      !WriteAtlas(PackAtlas(PaintBuiltinArt()), out, "art", "tile and interface art baked by bake_faces")) {
    std::fprintf(stderr, "bake_faces: cannot write the atlases into %s\n", out.c_str());
    return 1;
  }
  std::printf("bake_faces: %zu faces, built-in art written to %s\n", faceAtlas.sprites.size(), out.c_str());
  return 0;
}
