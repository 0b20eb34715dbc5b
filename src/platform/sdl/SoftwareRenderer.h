// IRenderer drawn by our own rasteriser into an offscreen SDL surface: the headless output,
// and the window's fallback when no accelerated renderer starts (then shown on the window).
// A frame's draws are recorded and compared with the last frame's: only the regions where they
// differ are cleared, drawn again and shown (dirty rectangles), so a clock bar that grows by a
// pixel costs that bar, not the screen. Under a draw that keeps changing in one place (a turning
// button) the pixels the draws before it leave are kept, so its next frames draw it alone.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/gfx/SoftMipFile.h"
#include "platform/gfx/SoftwareCanvas.h"
#include "platform/sdl/KeptLabels.h"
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
  void RedrawAll() override { redrawAll = true; }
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
  void ReadKeptLabels(const std::filesystem::path& path) override;
  void WriteKeptLabels(const std::filesystem::path& path) override;
  // Labels drawn from the kept file rather than rendered.
  size_t KeptLabelsDrawn() const { return keptDrawn; }

  bool BeginPicture(int width, int height) override;
  TextureId EndPicture() override;

  TextureId CreateTexture(const Image& image) override;
  void DestroyTexture(TextureId id) override;
  Image ReadPixels() override;

  // CreateTexture in two halves: the pixel work, safe on any thread, then taking it in. The
  // image's buffer becomes the full-size level.
  static std::vector<SoftTexture> Prepare(Image image);
  TextureId Adopt(std::vector<SoftTexture> prepared);
  // A texture whose texels stay in a raw atlas file: each sprite's part of a mip level is read
  // and halved the first time a draw needs it, so only what the screen shows takes memory.
  TextureId Adopt(std::unique_ptr<RawImageFile> file);
  // The same from the atlas's baked levels: each window is read as it is, already halved.
  TextureId Adopt(std::unique_ptr<SoftMipFile> file);
  // Texels held in memory for the texture, over all its levels (0 for no such texture).
  size_t HeldTexels(TextureId id) const;

  void RefreshOutputSize() override;
  void PresentAgain() override;
  bool SetFrameSize(int width, int height) override;
  size_t CachedTextCount() const { return labels.Size(); }
  // Pixels rasterised by the last EndFrame (0 when the frame was the same as the one before).
  long long LastDrawnPixels() const { return lastDrawnPixels; }
  // Of those, the pixels that started from an underlay kept from an earlier frame.
  long long LastKeptPixels() const { return lastKeptPixels; }

  struct ClipRect {
    int x0, y0, x1, y1;  // top-down pixels, x1 and y1 exclusive
    bool operator==(const ClipRect&) const = default;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  };
  // One recorded draw, complete with the clip it was made under, so that it draws the same
  // pixels whatever was drawn before it.
  struct Command {
    enum class Kind { Piece, Fill, Label };
    Kind kind = Kind::Fill;
    ClipRect clip{};        // the clip in force
    ClipRect bounds{};      // every pixel it may touch, inside clip
    Color color;            // tint, fill colour or label colour
    TextureId texture = 0;  // Piece: the texture and its mip level
    int level = 0;
    int window = -1;                       // Piece: the window of a texture read on demand; -1 for a whole level
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // Piece: texel rectangle
    Vector2 origin, ex, ey;                // Piece and Fill: top-down parallelogram
    int x = 0, y = 0;                      // Label: top-left pixel
    size_t label = 0;                      // Label: index into the frame's label keys
  };

 private:
  void UseFrame(SDL_Surface* surface, bool owned);
  void MakeFrame(int width, int height);
  ClipRect CurrentClip() const;
  // The size draws are placed in: the open picture's, else the frame's.
  Vector2 DrawSize() const;
  void Record(Command command, Vector2 min, Vector2 max);
  // The regions in which this frame's commands differ from the last frame's.
  std::vector<ClipRect> Damage() const;
  // Draws looked past on either side to pair a changed frame's draws with the last one's again.
  static constexpr size_t MatchLookAhead = 48;
  bool Same(const Command& a, const std::vector<LabelKey>& aKeys, const Command& b,
            const std::vector<LabelKey>& bKeys) const;
  void Raster(SoftwareCanvas& into, const Command& command, const ClipRect& within);
  // The rendered label for a key, from the cache or rendered now; null when it cannot render.
  const SoftMask* Label(const LabelKey& key);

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
  // A texture: its levels whole (level 0 full size, then halves), or a raw atlas file and the
  // windows cut from it so far, one per sprite rectangle and level.
  struct Texture {
    std::vector<SoftTexture> levels;
    std::unique_ptr<RawImageFile> file;
    std::unique_ptr<SoftMipFile> mips;  // instead of file, when the atlas's levels were baked
    int width = 0;                      // of level 0
    int height = 0;
    int levelCount = 0;
    std::vector<SoftTexture> windows;
    std::map<std::tuple<int, int, int, int, int>, int> windowOf;  // (level, x, y, w, h) -> index
    bool unreadable = false;                                      // the file failed a read, which was logged
  };
  // Files the texture under a new id.
  TextureId Keep(Texture texture);
  // The window index of the sprite rectangle at that level, cut now if needed; -1 when the
  // file could not be read (logged once per texture).
  int WindowFor(Texture& texture, const RectInt& rect, int level);
  std::unordered_map<TextureId, Texture> textures;
  TextureId nextTexture = 1;
  SdlText text;
  LabelCache<SoftMask> labels{[](SoftMask&) {}};  // coverage only: a quarter of white ARGB
  KeptLabels kept;                                // from the last run, and for the next
  size_t keptDrawn = 0;

  std::vector<Command> commands, lastCommands;  // this frame's draws and the last finished frame's
  std::vector<LabelKey> labelKeys, lastLabelKeys;
  Color clearColor, lastClearColor;
  bool redrawAll = true;  // the frame's pixels are not the last frame's (new surface, first frame)
  long long lastDrawnPixels = 0;
  long long lastKeptPixels = 0;
  // The picture being drawn: while open, the frame's draws so far wait here, and the picture's
  // own draws are recorded in their place.
  struct Picture {
    bool open = false;
    int width = 0;
    int height = 0;
    std::vector<Command> commands;
    std::vector<LabelKey> labelKeys;
    std::vector<ClipRect> clips;
  };
  Picture picture;
  static constexpr int MaxPictureSide = 4096;

  // The pixels under something that keeps changing in one place (a turning button): the region
  // its turns can reach, as the draws before it left it. While those draws stay the same, a
  // damaged part of the region starts from these pixels and only the draws from the changing
  // one on are rasterised again, not the background under it.
  struct Underlay {
    ClipRect rect{};
    std::vector<Command> drawn;  // the frame's draws that touch rect, in order, up to the changing one
    std::vector<LabelKey> keys;  // their labels' keys (Command::label indexes these)
    std::vector<uint32_t> pixels;
    long long lastUsed = 0;  // frame number, to let the oldest go
  };
  static constexpr size_t MaxUnderlays = 4;
  // Draws a damaged region; answers the region drawn (larger when an underlay was taken).
  ClipRect DrawDamage(const ClipRect& d);
  // Where in this frame's draws the underlay's draws end, when they open the draws that touch its
  // region; npos when they do not.
  size_t UnderlayEnd(const Underlay& u) const;
  ClipRect UnderlayRegion(const ClipRect& d, size_t& changing) const;
  void ClearRegion(const ClipRect& r);
  std::vector<Underlay> underlays;
  long long frameNumber = 0;
};
