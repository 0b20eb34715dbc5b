// The SDL renderer. Sprites go through SDL_RenderGeometry so rotation, scale and fill cost the
// same as a plain copy; every texture keeps halved copies so that the software renderer, which
// samples the nearest texel, still shows small tiles smoothly.
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/Debug.h"
#include "platform/gfx/ImageOps.h"

namespace {

SDL_Color ToSdlColor(Color c) { return {Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)}; }

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<unsigned char> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return in ? bytes : std::vector<unsigned char>{};
}

}  // namespace

size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  for (int v : {k.size, k.style, k.wrap, k.align}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer_, const std::string& fontDir, bool offscreenFrame_)
    : renderer(renderer_), offscreenFrame(offscreenFrame_) {
  if (TTF_Init() == 0) {
    ttfStarted = true;
  } else {
    Debug::LogError(Debug::Format("Text rendering unavailable: {0}", {TTF_GetError()}));
  }
  const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
  for (int i = 0; i < 2; ++i) {
    fontData[i] = ReadFile(fontDir + "/" + files[i]);
    if (fontData[i].empty()) Debug::LogError(Debug::Format("Font not found: {0}/{1}", {fontDir, files[i]}));
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  RefreshOutputSize();
}

SdlRenderer::~SdlRenderer() {
  if (frameTexture) SDL_DestroyTexture(frameTexture);
  for (auto& entry : textLru) SDL_DestroyTexture(entry.texture);
  for (auto& [id, texture] : textures)
    for (auto& level : texture.levels) SDL_DestroyTexture(level.texture);
  for (auto& [key, font] : fonts) TTF_CloseFont(font);
  if (ttfStarted) TTF_Quit();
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
      frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       std::max(1, static_cast<int>(outputWidth)),
                                       std::max(1, static_cast<int>(outputHeight)));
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

void SdlRenderer::EndFrame() {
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

void SdlRenderer::DrawSprite(const SpriteDraw& draw) {
  if (!draw.sprite || !draw.sprite->IsValid() || draw.tint.a <= 0 || draw.fillAmount <= 0) return;
  const Sprite& sprite = *draw.sprite;
  auto found = textures.find(sprite.texture);
  if (found == textures.end() || found->second.levels.empty()) return;
  const Texture& texture = found->second;
  const float fill = std::min(draw.fillAmount, 1.0f);

  const Vector2 bl = ToSdl(draw.quad.corners[0]);
  Vector2 br = ToSdl(draw.quad.corners[1]);
  Vector2 tr = ToSdl(draw.quad.corners[2]);
  const Vector2 tl = ToSdl(draw.quad.corners[3]);

  // Pick the mip level nearest the on-screen size.
  const auto length = [](Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); };
  const float scale = std::max(length(br - bl) / static_cast<float>(sprite.rect.width),
                               length(tl - bl) / static_cast<float>(sprite.rect.height));
  int level = 0;
  if (scale > 0) level = static_cast<int>(std::lround(std::log2(1.0f / scale)));
  level = std::clamp(level, 0, static_cast<int>(texture.levels.size()) - 1);
  const MipLevel& mip = texture.levels[static_cast<size_t>(level)];
  const float w0 = static_cast<float>(texture.levels[0].width);
  const float h0 = static_cast<float>(texture.levels[0].height);

  const float u0 = sprite.rect.x / w0;
  const float v0 = sprite.rect.y / h0;
  const float u1 = (sprite.rect.x + sprite.rect.width) / w0;
  const float v1 = (sprite.rect.y + sprite.rect.height) / h0;
  const SDL_Color color = ToSdlColor(draw.tint);

  if (fill < 1) {
    br = bl + (br - bl) * fill;
    tr = tl + (tr - tl) * fill;
  }

  if (!draw.sliced || sprite.border.IsZero()) {
    const float uf = fill < 1 ? u0 + (u1 - u0) * fill : u1;
    const SDL_Vertex v[4] = {{{bl.x, bl.y}, color, {u0, v1}},
                             {{br.x, br.y}, color, {uf, v1}},
                             {{tr.x, tr.y}, color, {uf, v0}},
                             {{tl.x, tl.y}, color, {u0, v0}}};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    Geometry(mip.texture, v, 4, indices, 6);
    return;
  }

  // Nine-slice: the border keeps its size (times borderScale) while the middle stretches. A
  // partial fill narrows the whole frame, so a bar keeps its rounded ends.
  const Vector2 ex = br - bl;
  const Vector2 ey = tl - bl;  // SDL space: points down the screen from bottom to top edge
  const float widthPx = length(ex);
  const float heightPx = length(ey);
  const SpriteBorder& b = sprite.border;
  float left = b.left * draw.borderScale;
  float right = b.right * draw.borderScale;
  float bottom = b.bottom * draw.borderScale;
  float top = b.top * draw.borderScale;
  if (left + right > widthPx && left + right > 0) {
    const float k = widthPx / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > heightPx && top + bottom > 0) {
    const float k = heightPx / (top + bottom);
    top *= k;
    bottom *= k;
  }
  const float fx[4] = {0, widthPx > 0 ? left / widthPx : 0, widthPx > 0 ? 1 - right / widthPx : 1, 1};
  const float fy[4] = {0, heightPx > 0 ? bottom / heightPx : 0, heightPx > 0 ? 1 - top / heightPx : 1, 1};
  const float us[4] = {u0, u0 + b.left / w0, u1 - b.right / w0, u1};
  const float vs[4] = {v1, v1 - b.bottom / h0, v0 + b.top / h0, v0};
  SDL_Vertex v[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const Vector2 p = bl + ex * fx[i] + ey * fy[j];
      v[j * 4 + i] = {{p.x, p.y}, color, {us[i], vs[j]}};
    }
  int indices[54];
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int a = j * 4 + i;
      for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) indices[n++] = k;
    }
  Geometry(mip.texture, v, 16, indices, n);
}

void SdlRenderer::DrawRect(const Quad& quad, Color color) {
  if (color.a <= 0) return;
  const SDL_Color c = ToSdlColor(color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = ToSdl(quad.corners[static_cast<size_t>(i)]);
    v[i] = {{p.x, p.y}, c, {0, 0}};
  }
  static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
  Geometry(nullptr, v, 4, indices, 6);
}

TTF_Font* SdlRenderer::Font(FontStyle style, int pixelSize) {
  const int s = style == FontStyle::Bold ? 1 : 0;
  const auto key = std::pair{s, pixelSize};
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* font = nullptr;
  if (ttfStarted && !fontData[s].empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(fontData[s].data(), static_cast<int>(fontData[s].size()));
    font = TTF_OpenFontRW(rw, 1, pixelSize);
  }
  fonts[key] = font;  // a failure is remembered too: no retry every frame
  return font;
}

const SdlRenderer::TextEntry* SdlRenderer::RenderText(std::string_view text, int pixelSize, FontStyle style,
                                                      int wrap, int align) {
  TextKey key{std::string(text), pixelSize, static_cast<int>(style), wrap, align};
  if (auto it = textCache.find(key); it != textCache.end()) {
    textLru.splice(textLru.begin(), textLru, it->second);
    return &*it->second;
  }
  TTF_Font* font = Font(style, pixelSize);
  if (!font) return nullptr;
  // White glyphs, coloured by texture modulation at draw time: one texture serves every colour
  // and every fade of a label.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (wrap > 0 || text.find('\n') != std::string_view::npos) {
    TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, static_cast<Uint32>(wrap));
  } else {
    surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
  }
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  TextEntry entry{key, texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  textLru.push_front(std::move(entry));
  textCache.emplace(textLru.front().key, textLru.begin());
  while (textLru.size() > kTextCacheLimit) {
    SDL_DestroyTexture(textLru.back().texture);
    textCache.erase(textLru.back().key);
    textLru.pop_back();
  }
  return &textLru.front();
}

void SdlRenderer::DrawText(const TextDraw& draw) {
  if (draw.text.empty() || draw.color.a <= 0 || draw.scale <= 0) return;
  const int pixelSize = static_cast<int>(std::lround(draw.fontSize * draw.scale));
  if (pixelSize < 2) return;
  const int anchor = static_cast<int>(draw.alignment);
  const int column = anchor % 3;
  const int row = anchor / 3;
  const int wrap = draw.wrap ? std::max(1, static_cast<int>(draw.rect.width)) : 0;
  const TextEntry* entry = RenderText(draw.text, pixelSize, draw.style, wrap, column);
  if (!entry) return;

  const float w = static_cast<float>(entry->width);
  const float h = static_cast<float>(entry->height);
  const float x = column == 0 ? draw.rect.x : column == 1 ? draw.rect.x + (draw.rect.width - w) / 2 : draw.rect.xMax() - w;
  const float top = row == 0 ? draw.rect.yMax() : row == 1 ? draw.rect.y + (draw.rect.height + h) / 2 : draw.rect.y + h;
  // Whole pixels keep glyph edges crisp.
  const SDL_FRect dst{std::round(x), std::round(outputHeight - top), w, h};
  const SDL_Color c = ToSdlColor(draw.color);
  SDL_SetTextureColorMod(entry->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(entry->texture, c.a);
  SDL_RenderCopyF(renderer, entry->texture, nullptr, &dst);
}

Vector2 SdlRenderer::MeasureText(std::string_view text, float fontSize, FontStyle style, float wrapWidth) {
  if (text.empty()) return {0, 0};
  const int pixelSize = static_cast<int>(std::lround(fontSize));
  if (pixelSize < 1) return {0, 0};
  TTF_Font* font = Font(style, pixelSize);
  if (!font) return {0, 0};
  if (wrapWidth > 0 || text.find('\n') != std::string_view::npos) {
    const TextEntry* entry = RenderText(text, pixelSize, style, wrapWidth > 0 ? static_cast<int>(wrapWidth) : 0, 1);
    return entry ? Vector2{static_cast<float>(entry->width), static_cast<float>(entry->height)} : Vector2{};
  }
  int w = 0;
  int h = 0;
  const std::string copy(text);
  if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(h)};
}

TextureId SdlRenderer::CreateTexture(const Image& source) {
  if (source.width <= 0 || source.height <= 0 ||
      source.pixels.size() != static_cast<size_t>(source.width) * source.height) {
    Debug::LogError("CreateTexture: empty or malformed image");
    return 0;
  }
  Texture texture;
  Image level = source;
  BleedTransparentEdges(level);
  std::vector<uint32_t> argb;
  // Halve while both sides stay even, so every level keeps the same normalised sprite rects.
  for (int i = 0; i < 5; ++i) {
    ToArgb(level, argb);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, level.width,
                                       level.height);
    if (!t) {
      if (i == 0) {
        Debug::LogError(Debug::Format("CreateTexture failed: {0}", {SDL_GetError()}));
        return 0;
      }
      break;
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), level.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texture.levels.push_back({t, level.width, level.height});
    if (level.width % 2 || level.height % 2 || level.width < 32 || level.height < 32) break;
    level = HalveImage(level);
  }
  const TextureId id = nextTexture++;
  textures.emplace(id, std::move(texture));
  return id;
}

void SdlRenderer::DestroyTexture(TextureId id) {
  auto it = textures.find(id);
  if (it == textures.end()) return;
  for (auto& level : it->second.levels) SDL_DestroyTexture(level.texture);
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
