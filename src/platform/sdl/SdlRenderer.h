// IRenderer on an accelerated SDL_Renderer (the window): sprites as blits or textured geometry
// with mip levels, filled quads, and DejaVu Sans labels through SDL_ttf.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/SpriteGeometry.h"
#include "platform/sdl/LabelCache.h"
#include "platform/sdl/SdlOutput.h"
#include "platform/sdl/SdlText.h"

class SdlRenderer final : public SdlOutput {
 public:
  // Draws through `renderer` (not owned). Fonts are read from fontDir. With `offscreenFrame`
  // each frame is drawn into a texture and then shown, so the last frame can be read back and
  // shown again without drawing it anew.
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
  std::string TextMetrics() override { return text.Metrics(); }

  TextureId CreateTexture(const Image& image) override;
  void DestroyTexture(TextureId id) override;
  Image ReadPixels() override;

  // CreateTexture in two halves: the pixel work, safe on any thread, then the upload. The
  // image's buffer becomes the full-size level, and each level is freed once uploaded.
  static std::vector<Image> Prepare(Image image);
  TextureId Adopt(std::vector<Image> prepared);

  // Called by the back-end when the output changes size (window resize, DPI change).
  void RefreshOutputSize() override;
  // Shows the last finished frame again (a window uncovered while nothing changed).
  void PresentAgain() override;
  bool PresentWaitsForVsync() const override;
  size_t CachedTextCount() const { return labels.Size(); }

 private:
  struct MipLevel {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  struct Label {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  void DrawPiece(const SpritePiece& piece, SDL_Texture* texture, int width, int height, SDL_Color color);
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
  void ApplyClip();

  SDL_Renderer* renderer;
  bool offscreenFrame = false;
  SDL_Texture* frameTexture = nullptr;  // the window's frame, output size
  bool frameReady = false;              // frameTexture holds a finished frame
  std::vector<SDL_Rect> clips;          // pushed clips, each already intersected (SDL space)
  float outputWidth = 0;
  float outputHeight = 0;
  std::unordered_map<TextureId, std::vector<MipLevel>> textures;  // level 0 full size, then halves
  TextureId nextTexture = 1;
  SdlText text;
  LabelCache<Label> labels{[](Label& l) { SDL_DestroyTexture(l.texture); }};
};
