// The accelerated renderer. Unrotated pieces go through SDL's blit, which every driver does
// fastest; rotated ones through geometry. Every texture keeps halved copies so small sprites
// stay smooth.
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "platform/gfx/ImageOps.h"

namespace {

SDL_Color ToSdlColor(Color c) { return {Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)}; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer_, const std::string& fontDir, bool offscreenFrame_)
    : renderer(renderer_), offscreenFrame(offscreenFrame_), text(fontDir) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  RefreshOutputSize();
}

SdlRenderer::~SdlRenderer() {
  labels.Clear();
  if (frameTexture) SDL_DestroyTexture(frameTexture);
  for (auto& [id, levels] : textures)
    for (auto& level : levels) SDL_DestroyTexture(level.texture);
}

void SdlRenderer::RefreshOutputSize() {
  // The output size of the renderer itself: with a target set SDL would answer the target's.
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (target) SDL_SetRenderTarget(renderer, nullptr);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  if (target) SDL_SetRenderTarget(renderer, target);
  outputWidth = static_cast<float>(w);
  outputHeight = static_cast<float>(h);
}

Vector2 SdlRenderer::ScreenSize() const { return {outputWidth, outputHeight}; }

void SdlRenderer::BeginFrame(Color clear) {
  RefreshOutputSize();
  if (offscreenFrame) {
    int w = 0;
    int h = 0;
    if (frameTexture) SDL_QueryTexture(frameTexture, nullptr, nullptr, &w, &h);
    if (!frameTexture || w != static_cast<int>(outputWidth) || h != static_cast<int>(outputHeight)) {
      if (frameTexture) SDL_DestroyTexture(frameTexture);
      frameTexture =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                            std::max(1, static_cast<int>(outputWidth)), std::max(1, static_cast<int>(outputHeight)));
      frameReady = false;
    }
    // Without target support the frame is drawn straight to the window; only read-back suffers.
    if (frameTexture && SDL_SetRenderTarget(renderer, frameTexture) != 0) {
      SDL_DestroyTexture(frameTexture);
      frameTexture = nullptr;
    }
  }
  clips.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  const SDL_Color c = ToSdlColor(clear);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::PresentWaitsForVsync() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void SdlRenderer::EndFrame() {
  presented = true;
  clips.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  if (offscreenFrame && frameTexture) {
    SDL_SetRenderTarget(renderer, nullptr);
    frameReady = true;
    PresentAgain();
    return;
  }
  SDL_RenderPresent(renderer);
}

void SdlRenderer::PresentAgain() {
  if (!offscreenFrame) {
    SDL_RenderPresent(renderer);
    return;
  }
  if (!frameTexture || !frameReady) return;
  SDL_SetTextureBlendMode(frameTexture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

void SdlRenderer::ApplyClip() {
  if (clips.empty()) {
    SDL_RenderSetClipRect(renderer, nullptr);
  } else if (clips.back().w <= 0 || clips.back().h <= 0) {
    // SDL reads an empty clip as "no clip"; a one-pixel clip outside the output hides everything.
    const SDL_Rect nowhere{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer, &nowhere);
  } else {
    SDL_RenderSetClipRect(renderer, &clips.back());
  }
}

void SdlRenderer::PushClip(const Rect& rect) {
  // Whole pixels, rounded outwards from the edges as a scroll view's mask covers them.
  const int x0 = static_cast<int>(std::floor(rect.x));
  const int x1 = static_cast<int>(std::ceil(rect.xMax()));
  const int top = static_cast<int>(std::floor(outputHeight - rect.yMax()));
  const int bottom = static_cast<int>(std::ceil(outputHeight - rect.y));
  SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (!clips.empty()) {
    SDL_Rect both;
    if (!SDL_IntersectRect(&clips.back(), &r, &both)) both = {0, 0, 0, 0};
    r = both;
  }
  clips.push_back(r);
  ApplyClip();
}

void SdlRenderer::PopClip() {
  if (clips.empty()) {
    Debug::LogError("PopClip without PushClip");
    return;
  }
  clips.pop_back();
  ApplyClip();
}

void SdlRenderer::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                           int indexCount) {
  if (SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount) != 0) {
    static bool reported = false;  // a driver without geometry support would fail every frame
    if (!reported) Debug::LogError(Debug::Format("Drawing failed: {0}", {SDL_GetError()}));
    reported = true;
  }
}

void SdlRenderer::DrawPiece(const SpritePiece& p, SDL_Texture* texture, int width, int height, SDL_Color color) {
  if (p.AxisAligned()) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const SDL_Rect src{static_cast<int>(std::lround(p.u0 * w)), static_cast<int>(std::lround(p.v0 * h)),
                       static_cast<int>(std::lround((p.u1 - p.u0) * w)),
                       static_cast<int>(std::lround((p.v1 - p.v0) * h))};
    const SDL_FRect dst{p.origin.x, p.origin.y, p.ex.x, p.ey.y};
    if (src.w > 0 && src.h > 0) SDL_RenderCopyF(renderer, texture, &src, &dst);
    return;
  }
  const Vector2 a = p.origin;
  const Vector2 b = p.origin + p.ex;
  const Vector2 c = p.origin + p.ex + p.ey;
  const Vector2 d = p.origin + p.ey;
  const SDL_Vertex v[4] = {{{a.x, a.y}, color, {p.u0, p.v0}},
                           {{b.x, b.y}, color, {p.u1, p.v0}},
                           {{c.x, c.y}, color, {p.u1, p.v1}},
                           {{d.x, d.y}, color, {p.u0, p.v1}}};
  static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
  Geometry(texture, v, 4, indices, 6);
}

void SdlRenderer::DrawSprite(const SpriteDraw& draw) {
  if (!draw.sprite || !draw.sprite->IsValid() || draw.tint.a <= 0 || draw.fillAmount <= 0) return;
  auto found = textures.find(draw.sprite->texture);
  if (found == textures.end() || found->second.empty()) return;
  const std::vector<MipLevel>& levels = found->second;
  const MipLevel& mip = levels[static_cast<size_t>(MipLevelFor(draw, static_cast<int>(levels.size())))];
  const SDL_Color color = ToSdlColor(draw.tint);
  SDL_SetTextureColorMod(mip.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(mip.texture, color.a);
  const SpritePieces pieces = BreakSprite(draw, levels[0].width, levels[0].height, outputHeight);
  for (size_t i = 0; i < pieces.count; ++i) DrawPiece(pieces.pieces[i], mip.texture, mip.width, mip.height, color);
}

void SdlRenderer::DrawRect(const Quad& quad, Color color) {
  if (color.a <= 0) return;
  const SDL_Color c = ToSdlColor(color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2 q = quad.corners[static_cast<size_t>(i)];
    const Vector2 p{q.x, outputHeight - q.y};
    v[i] = {{p.x, p.y}, c, {0, 0}};
  }
  static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
  Geometry(nullptr, v, 4, indices, 6);
}

void SdlRenderer::DrawText(const TextDraw& draw) {
  const int pixelSize = SdlText::PixelSize(draw);
  if (pixelSize == 0) return;
  const int column = static_cast<int>(draw.alignment) % 3;
  const int wrap = draw.wrap ? std::max(1, static_cast<int>(draw.rect.width)) : 0;
  LabelKey key{std::string(draw.text), pixelSize, static_cast<int>(draw.style), wrap, column};
  Label* label = labels.Find(key);
  if (!label) {
    SDL_Surface* surface = text.Render(draw.text, pixelSize, draw.style, wrap, column);
    if (!surface) return;
    Label made{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!made.texture) return;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    label = &labels.Insert(std::move(key), made);
  }
  const float w = static_cast<float>(label->width);
  const float h = static_cast<float>(label->height);
  const Vector2 at = SdlText::Place(draw, w, h, outputHeight);
  const SDL_FRect dst{at.x, at.y, w, h};
  const SDL_Color c = ToSdlColor(draw.color);
  SDL_SetTextureColorMod(label->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(label->texture, c.a);
  SDL_RenderCopyF(renderer, label->texture, nullptr, &dst);
}

Vector2 SdlRenderer::MeasureText(std::string_view value, float fontSize, FontStyle style, float wrapWidth) {
  return text.Measure(value, fontSize, style, wrapWidth);
}

std::vector<Image> SdlRenderer::Prepare(Image source) {
  BleedTransparentEdges(source);
  return MipChain(std::move(source));
}

TextureId SdlRenderer::CreateTexture(const Image& source) {
  if (source.width <= 0 || source.height <= 0 ||
      source.pixels.size() != static_cast<size_t>(source.width) * source.height) {
    Debug::LogError("CreateTexture: empty or malformed image");
    return 0;
  }
  return Adopt(Prepare(source));
}

TextureId SdlRenderer::Adopt(std::vector<Image> prepared) {
  std::vector<MipLevel> levels;
  for (Image& level : prepared) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, level.width, level.height);
    if (!t) break;
    ToArgb(level.pixels);
    SDL_UpdateTexture(t, nullptr, level.pixels.data(), level.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    levels.push_back({t, level.width, level.height});
    level = Image{};  // the driver holds its copy now
  }
  if (levels.empty()) {
    Debug::LogError(Debug::Format("CreateTexture failed: {0}", {SDL_GetError()}));
    return 0;
  }
  const TextureId id = nextTexture++;
  textures.emplace(id, std::move(levels));
  return id;
}

void SdlRenderer::DestroyTexture(TextureId id) {
  auto it = textures.find(id);
  if (it == textures.end()) return;
  for (auto& level : it->second) SDL_DestroyTexture(level.texture);
  textures.erase(it);
}

Image SdlRenderer::ReadPixels() {
  Image image;
  image.width = static_cast<int>(outputWidth);
  image.height = static_cast<int>(outputHeight);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  // A window reads its frame texture: what the screen shows after a present is not readable.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  const bool fromTexture = offscreenFrame && frameTexture && frameReady;
  if (fromTexture) SDL_SetRenderTarget(renderer, frameTexture);
  const bool ok = !image.pixels.empty() && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                                                image.pixels.data(), image.width * 4) == 0;
  if (fromTexture) SDL_SetRenderTarget(renderer, previous);
  if (!ok) {
    Debug::LogError(Debug::Format("ReadPixels failed: {0}", {SDL_GetError()}));
    return {};
  }
  return image;
}
