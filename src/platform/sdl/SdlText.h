// DejaVu Sans labels through SDL_ttf, shared by both renderers: fonts per pixel size, measuring,
// rendering a label to a white surface, and where a label sits inside its rectangle.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Renderer.h"
#include "platform/sdl/MappedFile.h"

class SdlText {
 public:
  // Reads "DejaVuSans.ttf", "DejaVuSans-Bold.ttf" and "Comfortaa-Bold.ttf" from fontDir; a
  // missing DejaVu face logs one error line and its text draws and measures as nothing; a
  // missing display face logs one warning and its text is drawn in DejaVu Sans Bold.
  explicit SdlText(const std::string& fontDir);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // The label in white on transparent (ARGB8888), lines broken at `wrap` pixels when > 0 and
  // at '\n', aligned by `column` (0 left, 1 centre, 2 right). Null when it cannot be drawn.
  // The caller frees the surface.
  SDL_Surface* Render(std::string_view text, int pixelSize, FontStyle style, int wrap, int column);
  Vector2 Measure(std::string_view text, float fontSize, FontStyle style, float wrapWidth);

  // Top-left corner (top-down screen pixels) of a w x h label placed in `draw.rect` by its anchor.
  static Vector2 Place(const TextDraw& draw, float w, float h, float outputHeight);
  // The pixel size a draw renders at, 0 when it draws nothing.
  static int PixelSize(const TextDraw& draw);

  // What measured sizes depend on: the text libraries' versions and each face's file (its size
  // and table directory, which holds a checksum of every table in it).
  std::string Metrics() const;

  // Of glyphs, those the style's own face does not draw (every one when the face is missing).
  std::u32string Missing(FontStyle style, std::u32string_view glyphs);
  // Of glyphs, those neither the style's face nor any it falls back to draws.
  std::u32string Undrawable(FontStyle style, std::u32string_view glyphs);

 private:
  // The font a style draws text in: its own face, or for a text with a glyph that face lacks (a
  // letter of another alphabet in the rounded display face) the first fallback face that has all.
  TTF_Font* Font(FontStyle style, int pixelSize, std::string_view text = {});
  static int Slot(FontStyle style);

  // A few open fonts per style, each kept at its size: a label is measured at its layout size
  // and drawn at its screen size, and those alternate; resizing one font for each would throw its
  // glyphs away and hint them again every time. A font per size of its own would parse the face,
  // copy its layout tables and build a shaping plan again for every size a best fit tries (about
  // 20 sizes on the first screen, 2 MB): past SizesPerStyle, the least recently used one is
  // resized instead.
  static constexpr size_t SizesPerStyle = 3;
  struct Sized {
    TTF_Font* font = nullptr;
    int size = 0;            // pixel size the font is set to
    unsigned long used = 0;  // when it was last asked for
  };
  struct Face {
    std::unique_ptr<MappedFile> file;  // the font file, mapped
    std::string path;                  // where it was read from, for the line that says it is damaged
    std::vector<Sized> open;           // opened on first use
    bool failed = false;               // opening failed once: not tried again every frame
  };
  TTF_Font* Open(Face& face, int slot, int pixelSize);
  // Whether the face's common glyphs can be read at all (a damaged file opens but fails them).
  bool Measurable(Face& face, int slot, int pixelSize);
  // The face's font at that size, or null when the face is missing or damaged.
  TTF_Font* FaceFont(int slot, int pixelSize);
  unsigned long uses = 0;
  Face faces[3];  // normal, bold, display
  bool ttfStarted = false;
};
