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
  redrawAll = true;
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
    // A new buffer holds none of the last frame's pixels, so the next frame is drawn whole.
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
  clips.clear();
  commands.clear();
  labelKeys.clear();
  clearColor = clear;
}

namespace {

using ClipRect = SoftwareRenderer::ClipRect;

ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

ClipRect Union(const ClipRect& a, const ClipRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Overlap(const ClipRect& a, const ClipRect& b) { return !Intersect(a, b).Empty(); }

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SamePoint(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Damaged regions without overlap: overlapping ones are merged, and past 64 the whole lot becomes
// one rectangle. A win's sixty pieces of confetti stay sixty small regions: redrawing those beats
// one pass over the whole frame, which they would otherwise soon cover.
class DamageList {
 public:
  static constexpr size_t MaxRects = 64;
  void Add(ClipRect r) {
    if (r.Empty()) return;
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < rects.size(); ++i) {
        if (!Overlap(rects[i], r)) continue;
        r = Union(rects[i], r);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
    rects.push_back(r);
    if (rects.size() > MaxRects) {
      ClipRect all = rects.front();
      for (const ClipRect& each : rects) all = Union(all, each);
      rects = {all};
    }
  }
  std::vector<ClipRect> rects;
};

}  // namespace

Vector2 SoftwareRenderer::DrawSize() const {
  return picture.open ? Vector2{static_cast<float>(picture.width), static_cast<float>(picture.height)} : ScreenSize();
}

SoftwareRenderer::ClipRect SoftwareRenderer::CurrentClip() const {
  const Vector2 size = DrawSize();
  const ClipRect whole{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
  return clips.empty() ? whole : Intersect(clips.back(), whole);
}

void SoftwareRenderer::Record(Command command, Vector2 min, Vector2 max) {
  command.clip = CurrentClip();
  // Pixels are sampled at their centres; one pixel more on each side is room for rounding.
  const ClipRect reach{static_cast<int>(std::floor(min.x)) - 1, static_cast<int>(std::floor(min.y)) - 1,
                       static_cast<int>(std::ceil(max.x)) + 1, static_cast<int>(std::ceil(max.y)) + 1};
  command.bounds = Intersect(reach, command.clip);
  if (command.bounds.Empty()) return;  // draws nothing
  commands.push_back(command);
}

bool SoftwareRenderer::Same(const Command& a, const std::vector<LabelKey>& aKeys, const Command& b,
                            const std::vector<LabelKey>& bKeys) const {
  if (a.kind != b.kind || !(a.clip == b.clip) || !(a.bounds == b.bounds) || !SameColor(a.color, b.color)) return false;
  switch (a.kind) {
    case Command::Kind::Piece:
      if (a.texture != b.texture || a.level != b.level || a.window != b.window || a.u0 != b.u0 || a.v0 != b.v0 ||
          a.u1 != b.u1 || a.v1 != b.v1)
        return false;
      [[fallthrough]];
    case Command::Kind::Fill:
      return SamePoint(a.origin, b.origin) && SamePoint(a.ex, b.ex) && SamePoint(a.ey, b.ey);
    case Command::Kind::Label:
      return a.x == b.x && a.y == b.y && aKeys[a.label] == bKeys[b.label];
  }
  return false;
}

std::vector<SoftwareRenderer::ClipRect> SoftwareRenderer::Damage() const {
  const ClipRect whole{0, 0, frame->w, frame->h};
  if (redrawAll || !SameColor(clearColor, lastClearColor)) return {whole};
  // The draws of this frame are paired, in order, with equal draws of the last one. A pixel that
  // no unpaired draw of either frame touches is painted by the same draws in the same order (each
  // draw carries its own clip), so it is as it was. Pairing walks both lists and, at a
  // difference, skips the fewer draws on one side to meet again: a change at the bottom of the
  // picture and one at the top (a star flying under the confetti) no longer damage every draw
  // between them. Any pairing in order is sound; a better one only damages less.
  const size_t n = commands.size(), m = lastCommands.size();
  const auto same = [&](size_t i, size_t j) { return Same(commands[i], labelKeys, lastCommands[j], lastLabelKeys); };
  // How far ahead `found` first answers true, within the look-ahead; 0 for not found.
  const auto ahead = [](size_t from, size_t end, auto&& found) -> size_t {
    for (size_t k = 1; k <= MatchLookAhead && from + k < end; ++k)
      if (found(from + k)) return k;
    return 0;
  };
  DamageList damage;
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (same(i, j)) {
      ++i, ++j;
      continue;
    }
    const size_t inLast = ahead(j, m, [&](size_t k) { return same(i, k); });  // draws of the last frame gone
    const size_t inThis = ahead(i, n, [&](size_t k) { return same(k, j); });  // draws of this frame new
    if (inLast != 0 && (inThis == 0 || inLast <= inThis)) {
      for (size_t k = 0; k < inLast; ++k) damage.Add(lastCommands[j + k].bounds);
      j += inLast;
    } else if (inThis != 0) {
      for (size_t k = 0; k < inThis; ++k) damage.Add(commands[i + k].bounds);
      i += inThis;
    } else {
      damage.Add(commands[i++].bounds);
      damage.Add(lastCommands[j++].bounds);
    }
  }
  for (; i < n; ++i) damage.Add(commands[i].bounds);
  for (; j < m; ++j) damage.Add(lastCommands[j].bounds);
  // Each region is a pass over the frame's draws: when they cover most of the frame anyway
  // (a fade over the whole screen, confetti everywhere), one pass over all of it is cheaper.
  long long area = 0;
  for (const ClipRect& r : damage.rects) area += r.Area();
  if (area * 2 > whole.Area()) return {whole};
  return damage.rects;
}

void SoftwareRenderer::Raster(SoftwareCanvas& into, const Command& c, const ClipRect& within) {
  const ClipRect clip = Intersect(c.clip, within);
  if (clip.Empty()) return;
  into.SetClip(clip.x0, clip.y0, clip.x1, clip.y1);
  switch (c.kind) {
    case Command::Kind::Piece: {
      const auto found = textures.find(c.texture);
      if (found == textures.end()) return;
      const Texture& t = found->second;
      const std::vector<SoftTexture>& from = c.window >= 0 ? t.windows : t.levels;
      const size_t index = static_cast<size_t>(c.window >= 0 ? c.window : c.level);
      if (index >= from.size()) return;
      into.DrawTexture(from[index], c.u0, c.v0, c.u1, c.v1, c.origin, c.ex, c.ey, c.color);
      break;
    }
    case Command::Kind::Fill:
      into.FillParallelogram(c.origin, c.ex, c.ey, c.color);
      break;
    case Command::Kind::Label:
      if (const SoftMask* mask = Label(labelKeys[c.label])) into.DrawMask(*mask, c.x, c.y, c.color);
      break;
  }
}

void SoftwareRenderer::EndFrame() {
  if (picture.open) {
    Debug::LogError("EndFrame with a picture open; the picture is dropped");
    DestroyTexture(EndPicture());
  }
  presented = true;
  clips.clear();
  lastDrawnPixels = 0;
  lastKeptPixels = 0;
  if (!frame) return;
  // Pixels kept from earlier frames hold only while every pixel is as those frames left it.
  if (redrawAll || !SameColor(clearColor, lastClearColor)) underlays.clear();
  ++frameNumber;
  std::vector<ClipRect> damage = Damage();
  for (ClipRect& d : damage) d = DrawDamage(d);
  canvas.ClearClip();
  commands.swap(lastCommands);
  labelKeys.swap(lastLabelKeys);
  lastClearColor = clearColor;
  redrawAll = false;
  frameReady = true;
  if (!window || damage.empty()) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(damage.size());
  for (const ClipRect& d : damage) rects.push_back({d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0});
  if (ownsFrame) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    for (SDL_Rect r : rects) {
      SDL_Rect to = r;
      SDL_BlitSurface(frame, &r, screen, &to);
    }
  }
  SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

void SoftwareRenderer::ClearRegion(const ClipRect& r) {
  canvas.SetClip(r.x0, r.y0, r.x1, r.y1);
  canvas.FillParallelogram({static_cast<float>(r.x0), static_cast<float>(r.y0)}, {static_cast<float>(r.x1 - r.x0), 0},
                           {0, static_cast<float>(r.y1 - r.y0)}, clearColor.WithAlpha(1));
}

namespace {

uint32_t* FrameRow(SDL_Surface* frame, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<char*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch);
}

constexpr size_t NotFound = static_cast<size_t>(-1);

}  // namespace

size_t SoftwareRenderer::UnderlayEnd(const Underlay& u) const {
  size_t matched = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    if (!Overlap(commands[i].bounds, u.rect)) continue;
    if (matched == u.drawn.size()) return i;
    if (!Same(commands[i], labelKeys, u.drawn[matched], u.keys)) return NotFound;
    ++matched;
  }
  return matched == u.drawn.size() ? commands.size() : NotFound;
}

SoftwareRenderer::ClipRect SoftwareRenderer::UnderlayRegion(const ClipRect& d, size_t& changing) const {
  // The first draw touching d that is not the last frame's there, after some that are.
  size_t i = 0, j = 0, same = 0;
  const auto next = [&d](const std::vector<Command>& list, size_t at) {
    while (at < list.size() && !Overlap(list[at].bounds, d)) ++at;
    return at;
  };
  for (i = next(commands, 0), j = next(lastCommands, 0); i < commands.size(); ++same) {
    if (j >= lastCommands.size() || !Same(commands[i], labelKeys, lastCommands[j], lastLabelKeys)) break;
    i = next(commands, i + 1);
    j = next(lastCommands, j + 1);
  }
  if (i >= commands.size() || same == 0 || commands[i].kind == Command::Kind::Label) return {};
  // Every turn of that draw about its centre stays inside the circle through its corners.
  const Command& c = commands[i];
  const Vector2 centre = c.origin + (c.ex + c.ey) * 0.5f;
  const Vector2 diagonal = c.ex + c.ey;
  const Vector2 other = c.ex - c.ey;
  const float radius =
      std::max(std::hypot(diagonal.x, diagonal.y), std::hypot(other.x, other.y)) * 0.5f + 2;  // and rounding
  const ClipRect whole{0, 0, frame->w, frame->h};
  const ClipRect reach{static_cast<int>(std::floor(centre.x - radius)), static_cast<int>(std::floor(centre.y - radius)),
                       static_cast<int>(std::ceil(centre.x + radius)), static_cast<int>(std::ceil(centre.y + radius))};
  const ClipRect region = Intersect(Union(reach, d), whole);
  // Worth keeping only for a change that sweeps about as much as it damages (not a bar's pixel
  // of a wide region), and never for much of the frame.
  if (region.Area() > 4 * d.Area() || region.Area() * 4 > whole.Area()) return {};
  changing = i;
  return region;
}

SoftwareRenderer::ClipRect SoftwareRenderer::DrawDamage(const ClipRect& d) {
  for (Underlay& u : underlays) {
    if (!(Intersect(u.rect, d) == d)) continue;
    const size_t from = UnderlayEnd(u);
    if (from == NotFound) continue;
    const int width = u.rect.x1 - u.rect.x0;
    for (int y = d.y0; y < d.y1; ++y)
      std::copy_n(u.pixels.begin() + static_cast<ptrdiff_t>(y - u.rect.y0) * width + (d.x0 - u.rect.x0), d.x1 - d.x0,
                  FrameRow(frame, y) + d.x0);
    for (size_t i = from; i < commands.size(); ++i)
      if (Overlap(commands[i].bounds, d)) Raster(canvas, commands[i], d);
    u.lastUsed = frameNumber;
    lastDrawnPixels += d.Area();
    lastKeptPixels += d.Area();
    return d;
  }
  size_t changing = 0;
  const ClipRect region = UnderlayRegion(d, changing);
  const ClipRect drawn = region.Empty() ? d : region;
  ClearRegion(drawn);
  size_t i = 0;
  if (!region.Empty()) {
    // The whole region is drawn this once (all of it by this frame's draws, so the part outside
    // d is as it was), keeping its pixels as the draws before the changing one leave them.
    Underlay u;
    u.rect = region;
    for (; i < changing; ++i) {
      if (!Overlap(commands[i].bounds, region)) continue;
      Raster(canvas, commands[i], region);
      Command drawnCopy = commands[i];
      if (drawnCopy.kind == Command::Kind::Label) {
        drawnCopy.label = u.keys.size();
        u.keys.push_back(labelKeys[commands[i].label]);
      }
      u.drawn.push_back(drawnCopy);
    }
    const int width = region.x1 - region.x0;
    u.pixels.resize(static_cast<size_t>(region.Area()));
    for (int y = region.y0; y < region.y1; ++y)
      std::copy_n(FrameRow(frame, y) + region.x0, width,
                  u.pixels.begin() + static_cast<ptrdiff_t>(y - region.y0) * width);
    u.lastUsed = frameNumber;
    std::erase_if(underlays, [&](const Underlay& old) { return old.rect == region; });
    if (underlays.size() >= MaxUnderlays)
      underlays.erase(std::min_element(underlays.begin(), underlays.end(),
                                       [](const Underlay& a, const Underlay& b) { return a.lastUsed < b.lastUsed; }));
    underlays.push_back(std::move(u));
  }
  for (; i < commands.size(); ++i)
    if (Overlap(commands[i].bounds, drawn)) Raster(canvas, commands[i], drawn);
  lastDrawnPixels += drawn.Area();
  return drawn;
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

bool SoftwareRenderer::BeginPicture(int width, int height) {
  if (!frame || picture.open || width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide)
    return false;
  picture.open = true;
  picture.width = width;
  picture.height = height;
  commands.swap(picture.commands);
  labelKeys.swap(picture.labelKeys);
  clips.swap(picture.clips);
  return true;
}

TextureId SoftwareRenderer::EndPicture() {
  if (!picture.open) {
    Debug::LogError("EndPicture without BeginPicture");
    return 0;
  }
  // Drawn at once, in order, onto transparent pixels: premultiplied, as textures are held.
  SoftTexture drawn{picture.width, picture.height,
                    std::vector<uint32_t>(static_cast<size_t>(picture.width) * picture.height, 0u)};
  SoftwareCanvas onto;
  onto.Target(drawn.pixels.data(), drawn.width, drawn.height, drawn.width);
  const ClipRect whole{0, 0, drawn.width, drawn.height};
  for (const Command& c : commands) Raster(onto, c, whole);
  commands.swap(picture.commands);
  labelKeys.swap(picture.labelKeys);
  clips.swap(picture.clips);
  picture = {};
  return Adopt(SoftMipChain(std::move(drawn)));
}

void SoftwareRenderer::PushClip(const Rect& rect) {
  const float h = DrawSize().y;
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
}

void SoftwareRenderer::PopClip() {
  if (clips.empty()) {
    Debug::LogError("PopClip without PushClip");
    return;
  }
  clips.pop_back();
}

namespace {

void Extend(Vector2& min, Vector2& max, Vector2 p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

}  // namespace

void SoftwareRenderer::DrawSprite(const SpriteDraw& draw) {
  if (!frame || !draw.sprite || !draw.sprite->IsValid() || draw.tint.a <= 0 || draw.fillAmount <= 0) return;
  auto found = textures.find(draw.sprite->texture);
  if (found == textures.end() || found->second.levelCount == 0) return;
  Texture& texture = found->second;
  const int level = MipLevelFor(draw, texture.levelCount);
  int cut = -1;
  if (texture.file || texture.mips) {
    cut = WindowFor(texture, draw.sprite->rect, level);
    if (cut < 0) return;
  }
  const SpritePieces pieces = BreakSprite(draw, texture.width, texture.height, DrawSize().y);
  for (size_t i = 0; i < pieces.count; ++i) {
    const SpritePiece& p = pieces.pieces[i];
    Command c;
    c.kind = Command::Kind::Piece;
    c.color = draw.tint;
    c.texture = draw.sprite->texture;
    c.level = level;
    c.window = cut;
    c.u0 = p.u0;
    c.v0 = p.v0;
    c.u1 = p.u1;
    c.v1 = p.v1;
    c.origin = p.origin;
    c.ex = p.ex;
    c.ey = p.ey;
    Vector2 min = p.origin, max = p.origin;
    Extend(min, max, p.origin + p.ex);
    Extend(min, max, p.origin + p.ey);
    Extend(min, max, p.origin + p.ex + p.ey);
    Record(c, min, max);
  }
}

void SoftwareRenderer::DrawRect(const Quad& quad, Color color) {
  if (!frame || color.a <= 0) return;
  const float h = DrawSize().y;
  const auto down = [h](Vector2 p) { return Vector2{p.x, h - p.y}; };
  Command c;
  c.kind = Command::Kind::Fill;
  c.color = color;
  c.origin = down(quad.corners[3]);
  c.ex = down(quad.corners[2]) - c.origin;
  c.ey = down(quad.corners[0]) - c.origin;
  Vector2 min = c.origin, max = c.origin;
  for (const Vector2& corner : quad.corners) Extend(min, max, down(corner));
  Record(c, min, max);
}

void SoftwareRenderer::ReadKeptLabels(const std::filesystem::path& path) { kept.Read(path, text.Metrics()); }

void SoftwareRenderer::WriteKeptLabels(const std::filesystem::path& path) {
  if (kept.Changed()) kept.Write(path, text.Metrics());
}

const SoftMask* SoftwareRenderer::Label(const LabelKey& key) {
  if (SoftMask* found = labels.Find(key)) return found;
  if (const SoftMask* known = kept.Find(key)) {
    ++keptDrawn;
    kept.Used(key, *known);
    return &labels.Insert(key, *known);
  }
  SDL_Surface* surface = text.Render(key.text, key.size, static_cast<FontStyle>(key.style), key.wrap, key.column);
  if (!surface) return nullptr;
  // White glyphs: the alpha is all a label holds.
  SoftMask made{surface->w, surface->h, std::vector<uint8_t>(static_cast<size_t>(surface->w) * surface->h)};
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) made.coverage[static_cast<size_t>(y) * surface->w + x] = row[x] >> 24;
  }
  SDL_FreeSurface(surface);
  kept.Used(key, made);
  return &labels.Insert(key, std::move(made));
}

void SoftwareRenderer::DrawText(const TextDraw& draw) {
  const int pixelSize = SdlText::PixelSize(draw);
  if (!frame || pixelSize == 0 || draw.color.a <= 0) return;
  const int column = static_cast<int>(draw.alignment) % 3;
  const int wrap = draw.wrap ? std::max(1, static_cast<int>(draw.rect.width)) : 0;
  LabelKey key{std::string(draw.text), pixelSize, static_cast<int>(draw.style), wrap, column};
  const SoftMask* label = Label(key);
  if (!label) return;
  const Vector2 at =
      SdlText::Place(draw, static_cast<float>(label->width), static_cast<float>(label->height), DrawSize().y);
  Command c;
  c.kind = Command::Kind::Label;
  c.color = draw.color;
  c.x = static_cast<int>(at.x);
  c.y = static_cast<int>(at.y);
  c.label = labelKeys.size();
  const Vector2 min{static_cast<float>(c.x), static_cast<float>(c.y)};
  const Vector2 max{min.x + static_cast<float>(label->width), min.y + static_cast<float>(label->height)};
  labelKeys.push_back(std::move(key));
  Record(c, min, max);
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

TextureId SoftwareRenderer::Keep(Texture texture) {
  const TextureId id = nextTexture++;
  textures.emplace(id, std::move(texture));
  return id;
}

TextureId SoftwareRenderer::Adopt(std::vector<SoftTexture> prepared) {
  if (prepared.empty()) return 0;
  Texture texture;
  texture.width = prepared[0].width;
  texture.height = prepared[0].height;
  texture.levelCount = static_cast<int>(prepared.size());
  texture.levels = std::move(prepared);
  return Keep(std::move(texture));
}

TextureId SoftwareRenderer::Adopt(std::unique_ptr<RawImageFile> file) {
  if (!file) return 0;
  Texture texture;
  texture.width = file->Width();
  texture.height = file->Height();
  texture.levelCount = SoftMipLevelCount(texture.width, texture.height);
  texture.file = std::move(file);
  return Keep(std::move(texture));
}

TextureId SoftwareRenderer::Adopt(std::unique_ptr<SoftMipFile> file) {
  if (!file) return 0;
  Texture texture;
  texture.width = file->Width();
  texture.height = file->Height();
  texture.levelCount = file->Levels();
  texture.mips = std::move(file);
  return Keep(std::move(texture));
}

int SoftwareRenderer::WindowFor(Texture& texture, const RectInt& rect, int level) {
  const auto key = std::make_tuple(level, rect.x, rect.y, rect.width, rect.height);
  if (const auto found = texture.windowOf.find(key); found != texture.windowOf.end()) return found->second;
  SoftTexture cut = texture.mips ? texture.mips->Cut(rect, level) : CutSoftLevel(*texture.file, rect, level);
  // A file cut short while the game runs: the sprite draws nothing, and the line is said once.
  if (cut.pixels.empty()) {
    texture.windowOf.emplace(key, -1);
    if (!texture.unreadable)
      Debug::LogError(Debug::Format("{0} can no longer be read; its pictures are left out",
                                    {texture.mips ? texture.mips->Path() : texture.file->Path()}));
    texture.unreadable = true;
    return -1;
  }
  const int index = static_cast<int>(texture.windows.size());
  texture.windows.push_back(std::move(cut));
  texture.windowOf.emplace(key, index);
  return index;
}

size_t SoftwareRenderer::HeldTexels(TextureId id) const {
  const auto found = textures.find(id);
  if (found == textures.end()) return 0;
  size_t held = 0;
  for (const SoftTexture& level : found->second.levels) held += level.pixels.size();
  for (const SoftTexture& cut : found->second.windows) held += cut.pixels.size();
  return held;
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

bool SoftwareRenderer::SetFrameSize(int width, int height) {
  if (window || width <= 0 || height <= 0) return false;
  MakeFrame(width, height);
  frameReady = false;
  return frame != nullptr;
}
