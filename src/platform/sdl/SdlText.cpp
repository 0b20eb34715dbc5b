// Label rendering with SDL_ttf. Fonts are opened from their mapped files, a few sizes per style, and
// the least recently used one is resized past that; labels come out white so one rendered
// texture serves every colour and fade.
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/Debug.h"

namespace {

// The faces a style is drawn in, best first: a face missing or damaged gives way to the next, so
// bold numbers (the coins, the meters) are drawn in the regular face rather than vanish.
constexpr int Fallbacks[3][3] = {{0, 1, -1}, {1, 0, -1}, {2, 1, 0}};
const char* const FallbackText[3] = {"labels are drawn in DejaVu Sans Bold", "bold labels are drawn in DejaVu Sans",
                                     "titles are drawn in DejaVu Sans Bold"};

// Whether font draws every character of the UTF-8 text (line breaks and spaces aside).
bool Covers(TTF_Font* font, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t extra = c < 0x80 ? 0 : c >> 5 == 6 ? 1 : c >> 4 == 14 ? 2 : c >> 3 == 30 ? 3 : 0;
    if (i + extra >= text.size() + (extra == 0 ? 1 : 0)) return true;  // a cut sequence: nothing to ask
    Uint32 cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += extra + 1;
    if (cp < 0x80) continue;  // every face has ASCII
    if (TTF_GlyphIsProvided32(font, cp) == 0) return false;
  }
  return true;
}

}  // namespace

SdlText::SdlText(const std::string& fontDir) {
  if (TTF_Init() == 0) {
    ttfStarted = true;
  } else {
    Debug::LogError(Debug::Format("Text rendering unavailable: {0}", {TTF_GetError()}));
  }
  const char* files[3] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "Comfortaa-Bold.ttf"};
  for (int i = 0; i < 3; ++i) {
    faces[i].path = fontDir + "/" + files[i];
    faces[i].file = std::make_unique<MappedFile>(faces[i].path);
    if (faces[i].file->Data()) continue;
    const std::string line = Debug::Format("Font not found: {0}/{1}", {fontDir, files[i]});
    if (i < 2) {
      Debug::LogError(line + "; " + FallbackText[i]);
    } else {
      Debug::LogWarning(line + "; " + FallbackText[i]);
    }
  }
}

SdlText::~SdlText() {
  for (Face& face : faces)
    for (Sized& sized : face.open) TTF_CloseFont(sized.font);
  if (ttfStarted) TTF_Quit();
}

TTF_Font* SdlText::Open(Face& face, int slot, int pixelSize) {
  // FreeType reads the mapped file in place: only the tables it keeps and the glyphs drawn
  // are resident, not the whole 700 KB.
  SDL_RWops* rw = SDL_RWFromConstMem(face.file->Data(), static_cast<int>(face.file->Size()));
  TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
  // Comfortaa's bold is light for a title on coloured art: FreeType thickens it a little more.
  if (font != nullptr && slot == 2) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

std::string SdlText::Metrics() const {
  // Raised when the way labels are measured or fitted changes, so older answers are not used.
  constexpr int FitRules = 1;
  int major = 0;
  int minor = 0;
  int patch = 0;
  const SDL_version* ttf = TTF_Linked_Version();
  std::string out = "fit" + std::to_string(FitRules) + " ttf" + std::to_string(ttf->major) + "." +
                    std::to_string(ttf->minor) + "." + std::to_string(ttf->patch);
  TTF_GetFreeTypeVersion(&major, &minor, &patch);
  out += " ft" + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  TTF_GetHarfBuzzVersion(&major, &minor, &patch);
  out += " hb" + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (const Face& face : faces) {
    const size_t size = face.file->Data() != nullptr ? face.file->Size() : 0;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < std::min<size_t>(size, 4096); ++i) {
      hash ^= face.file->Data()[i];
      hash *= 1099511628211ull;
    }
    out += " " + std::to_string(size) + ":" + std::to_string(hash);
  }
  return out;
}

bool SdlText::Measurable(Face& face, int slot, int pixelSize) {
  TTF_Font* probe = Open(face, slot, pixelSize);
  if (probe == nullptr) return false;
  TTF_SetFontHinting(probe, TTF_HINTING_NONE);
  int w = 0;
  int h = 0;
  const bool measured = TTF_SizeUTF8(probe, "0123456789 LEVEL", &w, &h) == 0 && w > 0;
  TTF_CloseFont(probe);
  return measured;
}

int SdlText::Slot(FontStyle style) { return style == FontStyle::Display ? 2 : style == FontStyle::Bold ? 1 : 0; }

TTF_Font* SdlText::Font(FontStyle style, int pixelSize, std::string_view text) {
  if (!ttfStarted) return nullptr;
  TTF_Font* first = nullptr;
  for (const int slot : Fallbacks[Slot(style)]) {
    if (slot < 0) break;
    TTF_Font* font = FaceFont(slot, pixelSize);
    if (font == nullptr) continue;
    if (first == nullptr) first = font;
    if (Covers(font, text)) return font;
  }
  return first;  // no face has every glyph: the style's own draws what it can
}

std::u32string SdlText::Missing(FontStyle style, std::u32string_view glyphs) {
  TTF_Font* font = ttfStarted ? FaceFont(Slot(style), 24) : nullptr;
  std::u32string out;
  for (const char32_t c : glyphs)
    if (font == nullptr || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) == 0) out.push_back(c);
  return out;
}

std::u32string SdlText::Undrawable(FontStyle style, std::u32string_view glyphs) {
  std::u32string out;
  for (const char32_t c : glyphs) {
    bool drawn = false;
    for (const int slot : Fallbacks[Slot(style)]) {
      if (slot < 0) break;
      TTF_Font* font = ttfStarted ? FaceFont(slot, 24) : nullptr;
      if (font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0) drawn = true;
    }
    if (!drawn) out.push_back(c);
  }
  return out;
}

TTF_Font* SdlText::FaceFont(int slot, int pixelSize) {
  Face& face = faces[slot];
  if (face.failed || !face.file->Data()) return nullptr;
  ++uses;
  Sized* oldest = nullptr;
  for (Sized& sized : face.open) {
    if (sized.size == pixelSize) {
      sized.used = uses;
      return sized.font;
    }
    if (oldest == nullptr || sized.used < oldest->used) oldest = &sized;
  }
  if (face.open.size() < SizesPerStyle) {
    TTF_Font* font = Open(face, slot, pixelSize);
    // A file that opens may still be damaged past its header: before the first size is kept, the
    // digits and letters every screen shows must measure. They are measured in a font of their
    // own with hinting off, which reads the same outlines (and finds the same damage) without
    // running the face's hinting program for glyphs that may never be drawn at that size: that
    // was a tenth of the work before the first frame. The kept font is not touched by it, so
    // its labels are hinted as ever.
    if (font != nullptr && face.open.empty() && !Measurable(face, slot, pixelSize)) {
      TTF_CloseFont(font);
      font = nullptr;
    }
    if (font == nullptr) {
      if (face.open.empty()) {
        face.failed = true;
        const char* why = TTF_GetError();
        Debug::LogError(
            Debug::Format("Font damaged: {0} ({1}); {2}",
                          {face.path, why != nullptr && *why != '\0' ? why : "no glyphs", FallbackText[slot]}));
      }
      return nullptr;
    }
    face.open.push_back({font, pixelSize, uses});
    return font;
  }
  if (TTF_SetFontSize(oldest->font, pixelSize) != 0) return nullptr;
  if (slot == 2) TTF_SetFontStyle(oldest->font, TTF_STYLE_BOLD);
  oldest->size = pixelSize;
  oldest->used = uses;
  return oldest->font;
}

SDL_Surface* SdlText::Render(std::string_view text, int pixelSize, FontStyle style, int wrap, int column) {
  TTF_Font* font = Font(style, pixelSize, text);
  if (!font || text.empty()) return nullptr;
  const std::string copy(text);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (wrap > 0 || text.find('\n') != std::string_view::npos) {
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), white, static_cast<Uint32>(wrap));
  } else {
    surface = TTF_RenderUTF8_Blended(font, copy.c_str(), white);
  }
  if (!surface) return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  return surface;
}

Vector2 SdlText::Measure(std::string_view text, float fontSize, FontStyle style, float wrapWidth) {
  if (text.empty()) return {0, 0};
  const int pixelSize = static_cast<int>(std::lround(fontSize));
  if (pixelSize < 1) return {0, 0};
  TTF_Font* font = Font(style, pixelSize, text);
  if (!font) return {0, 0};
  if (wrapWidth > 0 || text.find('\n') != std::string_view::npos) {
    // Wrapped layout is only known by laying it out; the size is what counts.
    SDL_Surface* s = Render(text, pixelSize, style, wrapWidth > 0 ? static_cast<int>(wrapWidth) : 0, 1);
    if (!s) return {0, 0};
    const Vector2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    return size;
  }
  int w = 0;
  int h = 0;
  const std::string copy(text);
  if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(h)};
}

int SdlText::PixelSize(const TextDraw& draw) {
  if (draw.text.empty() || draw.color.a <= 0 || draw.scale <= 0) return 0;
  const int size = static_cast<int>(std::lround(draw.fontSize * draw.scale));
  return size < 2 ? 0 : size;
}

Vector2 SdlText::Place(const TextDraw& draw, float w, float h, float outputHeight) {
  const int anchor = static_cast<int>(draw.alignment);
  const int column = anchor % 3;
  const int row = anchor / 3;
  const Rect& r = draw.rect;
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
  const float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + h) / 2 : r.y + h;
  // Whole pixels keep glyph edges crisp.
  return {std::round(x), std::round(outputHeight - top)};
}
