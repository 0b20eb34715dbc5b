// The software renderer: sprites, rectangles and labels rasterised by SoftwareCanvas into an
// SDL surface in premultiplied ARGB, several times faster than SDL's own software path.
#include "platform/sdl/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "platform/gfx/ImageOps.h"
#include "platform/gfx/SpriteGeometry.h"

SoftwareRenderer::SoftwareRenderer(int width, int height, const std::string& fontDir, SDL_Window* window_)
    : window(window_), text(fontDir) {
  if (window) {
    RefreshOutputSize();
  } else {
    MakeFrame(width, height);
  }
}

SoftwareRenderer::~SoftwareRenderer() {
  if (frame && ownsFrame) SDL_FreeSurface(frame);
}

namespace {

// Whether the canvas can draw straight into a surface: 32-bit words with red, green and blue
// where ARGB8888 has them (the alpha byte may be unused, as in a window's XRGB).
bool CanvasCanDrawInto(const SDL_Surface* surface) {
  if (!surface || !surface->pixels || surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0) return false;
  const SDL_PixelFormat* f = surface->format;
  return f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu &&
         (f->Amask == 0 || f->Amask == 0xFF000000u);
}

}  // namespace

void SoftwareRenderer::UseFrame(SDL_Surface* surface, bool owned) {
  if (frame && ownsFrame) SDL_FreeSurface(frame);
  frame = surface;
  ownsFrame = owned;
  frameReady = false;
  target = frame ? Target{frame->pixels, frame->w, frame->h, frame->pitch} : Target{};
  if (frame) canvas.Target(static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4);
}

void SoftwareRenderer::MakeFrame(int width, int height) {
  if (frame && ownsFrame && frame->w == width && frame->h == height) return;
  SDL_Surface* made =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!made) Debug::LogError(Debug::Format("Frame surface not made: {0}", {SDL_GetError()}));
  UseFrame(made, true);
}

void SoftwareRenderer::RefreshOutputSize() {
  if (!window) return;
  // The window's own pixel buffer is the frame when the canvas can draw into it: no second
  // copy of the frame and no copy per frame. SDL makes a new one after a resize.
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (CanvasCanDrawInto(screen)) {
    // SDL may hand the new surface back at the old one's address: its pixels, size and pitch
    // tell whether the canvas still draws where the window shows, the address alone does not.
    const Target shown{screen->pixels, screen->w, screen->h, screen->pitch};
    if (screen != frame || ownsFrame || shown != target) UseFrame(screen, false);
    return;
  }
  int w = 0;
  int h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  MakeFrame(w, h);
}

Vector2 SoftwareRenderer::ScreenSize() const {
  return frame ? Vector2{static_cast<float>(frame->w), static_cast<float>(frame->h)} : Vector2{};
}

void SoftwareRenderer::BeginFrame(Color clear) {
  RefreshOutputSize();
  if (!frame) return;
  clips.clear();
  canvas.ClearClip();
  canvas.Clear(clear);
}

void SoftwareRenderer::EndFrame() {
  presented = true;
  clips.clear();
  canvas.ClearClip();
  frameReady = frame != nullptr;
  PresentAgain();
}

void SoftwareRenderer::PresentAgain() {
  if (!window || !frameReady) return;
  if (ownsFrame) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(frame, nullptr, screen, nullptr);
  }
  SDL_UpdateWindowSurface(window);
}

void SoftwareRenderer::ApplyClip() {
  if (clips.empty()) {
    canvas.ClearClip();
  } else {
    const ClipRect& c = clips.back();
    canvas.SetClip(c.x0, c.y0, c.x1, c.y1);
  }
}

void SoftwareRenderer::PushClip(const Rect& rect) {
  const float h = ScreenSize().y;
  // Whole pixels, rounded outwards as a scroll view's mask covers them.
  ClipRect c{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(h - rect.yMax())),
             static_cast<int>(std::ceil(rect.xMax())), static_cast<int>(std::ceil(h - rect.y))};
  if (!clips.empty()) {
    const ClipRect& o = clips.back();
    c = {std::max(c.x0, o.x0), std::max(c.y0, o.y0), std::min(c.x1, o.x1), std::min(c.y1, o.y1)};
  }
  c.x1 = std::max(c.x1, c.x0);
  c.y1 = std::max(c.y1, c.y0);
  clips.push_back(c);
  ApplyClip();
}

void SoftwareRenderer::PopClip() {
  if (clips.empty()) {
    Debug::LogError("PopClip without PushClip");
    return;
  }
  clips.pop_back();
  ApplyClip();
}

void SoftwareRenderer::DrawSprite(const SpriteDraw& draw) {
  if (!frame || !draw.sprite || !draw.sprite->IsValid() || draw.tint.a <= 0 || draw.fillAmount <= 0) return;
  auto found = textures.find(draw.sprite->texture);
  if (found == textures.end() || found->second.empty()) return;
  const std::vector<SoftTexture>& levels = found->second;
  const SoftTexture& mip = levels[static_cast<size_t>(MipLevelFor(draw, static_cast<int>(levels.size())))];
  const SpritePieces pieces = BreakSprite(draw, levels[0].width, levels[0].height, ScreenSize().y);
  for (size_t i = 0; i < pieces.count; ++i) {
    const SpritePiece& p = pieces.pieces[i];
    canvas.DrawTexture(mip, p.u0, p.v0, p.u1, p.v1, p.origin, p.ex, p.ey, draw.tint);
  }
}

void SoftwareRenderer::DrawRect(const Quad& quad, Color color) {
  if (!frame) return;
  const float h = ScreenSize().y;
  const auto down = [h](Vector2 p) { return Vector2{p.x, h - p.y}; };
  const Vector2 tl = down(quad.corners[3]);
  canvas.FillParallelogram(tl, down(quad.corners[2]) - tl, down(quad.corners[0]) - tl, color);
}

void SoftwareRenderer::DrawText(const TextDraw& draw) {
  const int pixelSize = SdlText::PixelSize(draw);
  if (!frame || pixelSize == 0) return;
  const int column = static_cast<int>(draw.alignment) % 3;
  const int wrap = draw.wrap ? std::max(1, static_cast<int>(draw.rect.width)) : 0;
  LabelKey key{std::string(draw.text), pixelSize, static_cast<int>(draw.style), wrap, column};
  SoftMask* label = labels.Find(key);
  if (!label) {
    SDL_Surface* surface = text.Render(draw.text, pixelSize, draw.style, wrap, column);
    if (!surface) return;
    // White glyphs: the alpha is all a label holds.
    SoftMask made{surface->w, surface->h, std::vector<uint8_t>(static_cast<size_t>(surface->w) * surface->h)};
    for (int y = 0; y < surface->h; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) made.coverage[static_cast<size_t>(y) * surface->w + x] = row[x] >> 24;
    }
    SDL_FreeSurface(surface);
    label = &labels.Insert(std::move(key), std::move(made));
  }
  const Vector2 at =
      SdlText::Place(draw, static_cast<float>(label->width), static_cast<float>(label->height), ScreenSize().y);
  canvas.DrawMask(*label, static_cast<int>(at.x), static_cast<int>(at.y), draw.color);
}

Vector2 SoftwareRenderer::MeasureText(std::string_view value, float fontSize, FontStyle style, float wrapWidth) {
  return text.Measure(value, fontSize, style, wrapWidth);
}

std::vector<SoftTexture> SoftwareRenderer::Prepare(Image source) {
  // Halved copies stand in for the filtering a nearest-texel rasteriser lacks.
  return SoftMipChain(MakeSoftTexture(std::move(source)));
}

TextureId SoftwareRenderer::CreateTexture(const Image& source) {
  if (source.width <= 0 || source.height <= 0 ||
      source.pixels.size() != static_cast<size_t>(source.width) * source.height) {
    Debug::LogError("CreateTexture: empty or malformed image");
    return 0;
  }
  return Adopt(SoftMipChain(MakeSoftTexture(source)));
}

TextureId SoftwareRenderer::Adopt(std::vector<SoftTexture> prepared) {
  if (prepared.empty()) return 0;
  const TextureId id = nextTexture++;
  textures.emplace(id, std::move(prepared));
  return id;
}

void SoftwareRenderer::DestroyTexture(TextureId id) { textures.erase(id); }

Image SoftwareRenderer::ReadPixels() {
  if (!frame || !frameReady) {
    Debug::LogError("ReadPixels: no finished frame");
    return {};
  }
  Image image{frame->w, frame->h, std::vector<uint32_t>(static_cast<size_t>(frame->w) * frame->h)};
  const bool opaque = frame->format->Amask == 0;  // a window's pixels have no alpha to read
  for (int y = 0; y < frame->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(frame->pixels) + y * frame->pitch);
    for (int x = 0; x < frame->w; ++x) {
      const uint32_t p = opaque ? row[x] | 0xFF000000u : row[x];
      const uint32_t a = p >> 24;
      uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      if (a > 0 && a < 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      image.pixels[static_cast<size_t>(y) * frame->w + x] = a << 24 | b << 16 | g << 8 | r;
    }
  }
  return image;
}
