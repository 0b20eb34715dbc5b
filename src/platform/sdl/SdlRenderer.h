// IRenderer on an SDL_Renderer (accelerated for the window, software for headless): sprites
// as textured geometry with mip levels, filled quads, and DejaVu Sans labels through SDL_ttf.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Renderer.h"

class SdlRenderer final : public IRenderer {
 public:
  // Draws through `renderer` (not owned). Fonts are read from fontDir ("DejaVuSans.ttf",
  // "DejaVuSans-Bold.ttf"); a missing font logs one error line and text draws nothing. With
  // `offscreenFrame` (a window) each frame is drawn into a texture and then shown, so the last
  // frame can be read back and shown again without drawing it anew.
  SdlRenderer(SDL_Renderer* renderer, const std::string& fontDir, bool offscreenFrame = false);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void BeginFrame(Color clear) override;
  void EndFrame() override;
  Vector2 ScreenSize() const override;

  using IRenderer::DrawRect;
  using IRenderer::DrawSprite;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawRect(const Quad& quad, Color color) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void DrawText(const TextDraw& text) override;
  Vector2 MeasureText(std::string_view text, float fontSize, FontStyle style, float wrapWidth) override;

  TextureId CreateTexture(const Image& image) override;
  void DestroyTexture(TextureId id) override;
  Image ReadPixels() override;

  // Called by the back-end when the output changes size (window resize, DPI change).
  void RefreshOutputSize();
  // Shows the last finished frame again (a window uncovered while nothing changed).
  void PresentAgain();
  SDL_Renderer* Native() const { return renderer; }
  size_t CachedTextCount() const { return textCache.size(); }
  static constexpr size_t kTextCacheLimit = 256;  // label textures kept, least recently used dropped

 private:
  struct MipLevel {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  struct Texture {
    std::vector<MipLevel> levels;  // level 0 is full size, each next one half of it
  };
  struct TextKey {
    std::string text;
    int size = 0;
    int style = 0;
    int wrap = 0;
    int align = 0;
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    size_t operator()(const TextKey& k) const;
  };
  struct TextEntry {
    TextKey key;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  TTF_Font* Font(FontStyle style, int pixelSize);
  const TextEntry* RenderText(std::string_view text, int pixelSize, FontStyle style, int wrap, int align);
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
  Vector2 ToSdl(Vector2 p) const { return {p.x, outputHeight - p.y}; }

  void ApplyClip();

  SDL_Renderer* renderer;
  bool offscreenFrame = false;
  SDL_Texture* frameTexture = nullptr;  // the window's frame, output size
  bool frameReady = false;              // frameTexture holds a finished frame
  std::vector<SDL_Rect> clips;          // pushed clips, each already intersected (SDL space)
  float outputWidth = 0;
  float outputHeight = 0;
  std::unordered_map<TextureId, Texture> textures;
  TextureId nextTexture = 1;

  std::vector<unsigned char> fontData[2];             // file bytes of the normal and bold faces
  std::map<std::pair<int, int>, TTF_Font*> fonts;     // (style, pixel size) -> open font
  std::list<TextEntry> textLru;                       // most recently used first
  std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> textCache;
  bool ttfStarted = false;
};
