// IRenderer drawn by our own rasteriser into an offscreen SDL surface: the headless output,
// and the window's fallback when no accelerated renderer starts (then shown on the window).
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/SoftwareCanvas.h"
#include "platform/sdl/LabelCache.h"
#include "platform/sdl/SdlOutput.h"
#include "platform/sdl/SdlText.h"

class SoftwareRenderer final : public SdlOutput {
 public:
  // A width x height frame; with a window (not owned) the frame follows the window's pixel
  // size and each finished frame is shown on it (drawn straight into the window's pixel buffer
  // where its format allows).
  SoftwareRenderer(int width, int height, const std::string& fontDir, SDL_Window* window = nullptr);
  ~SoftwareRenderer() override;
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  bool Ok() const { return frame != nullptr; }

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

  // CreateTexture in two halves: the pixel work, safe on any thread, then taking it in. The
  // image's buffer becomes the full-size level.
  static std::vector<SoftTexture> Prepare(Image image);
  TextureId Adopt(std::vector<SoftTexture> prepared);

  void RefreshOutputSize() override;
  void PresentAgain() override;
  size_t CachedTextCount() const { return labels.Size(); }

 private:
  struct ClipRect {
    int x0, y0, x1, y1;  // top-down pixels, x1 and y1 exclusive
  };
  void UseFrame(SDL_Surface* surface, bool owned);
  void MakeFrame(int width, int height);
  void ApplyClip();

  // Where the canvas draws: the frame's pixels, size and pitch when it was taken.
  struct Target {
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool operator==(const Target&) const = default;
  };

  SDL_Window* window;
  SDL_Surface* frame = nullptr;  // ARGB8888 (or the window's XRGB8888), premultiplied
  Target target;                 // what the canvas was pointed at
  bool ownsFrame = true;         // false when frame is the window's own surface
  bool frameReady = false;
  SoftwareCanvas canvas;
  std::vector<ClipRect> clips;
  std::unordered_map<TextureId, std::vector<SoftTexture>> textures;  // level 0 full size, then halves
  TextureId nextTexture = 1;
  SdlText text;
  LabelCache<SoftMask> labels{[](SoftMask&) {}};  // coverage only: a quarter of white ARGB
};
