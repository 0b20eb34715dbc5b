// The drawing interface the engine's draw pass talks to. It knows nothing of SDL: the SDL
// renderer implements it for the window and headless back-ends, tests may record it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Vector.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/TextFitCache.h"

// Every coordinate given to an IRenderer is in screen pixels: origin at the bottom-left of
// the output, y upwards, the same space as pointer positions. ScreenSize() is its extent.

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty); columns (a, b) and (c, d) are the
// images of the local x and y axes.
struct Affine2D {
  float a = 1, b = 0;    // image of the local x axis
  float c = 0, d = 1;    // image of the local y axis
  float tx = 0, ty = 0;  // image of the local origin

  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after other: (this * other)(p) = this(other(p)).
  constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Translation, then rotation (degrees, counter-clockwise), then scale applied first.
  static Affine2D TRS(Vector2 translation, float degrees, Vector2 scale);
};

// Four screen-space corners: bottom-left, bottom-right, top-right, top-left of the source.
struct Quad {
  std::array<Vector2, 4> corners;  // BL, BR, TR, TL
  static constexpr Quad FromRect(const Rect& r) {
    return {{Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}, Vector2{r.xMax(), r.yMax()}, Vector2{r.x, r.yMax()}}};
  }
};

// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Normal and Bold are DejaVu Sans; Display is the rounded face of titles and numbers (Comfortaa
// Bold), drawn in Bold where it is missing.
enum class FontStyle { Normal, Bold, Display };

struct TextDraw {
  std::string_view text;                            // UTF-8; '\n' starts a new line
  float fontSize = 24;                              // pixel height of the font before `scale`
  Color color = Color::white;                       // text colour, alpha fades it
  Rect rect;                                        // final screen rectangle the text is placed in
  TextAnchor alignment = TextAnchor::MiddleCenter;  // placement inside rect
  FontStyle style = FontStyle::Normal;              // DejaVu Sans, its bold, or the rounded display face
  bool wrap = false;                                // break lines at rect.width / scale
  float scale = 1;                                  // layout happens at rect.size / scale, then is scaled
                                                    // by this to fill rect (a label under a scaled parent)
};

struct SpriteDraw {
  const Sprite* sprite = nullptr;  // what to draw; null or invalid draws nothing
  Quad quad;                       // where the sprite's full rectangle lands on screen
  Color tint = Color::white;       // multiplies the texture colour and alpha
  float fillAmount = 1;            // horizontal fill from the left edge, 0..1 (a clock bar)
  bool sliced = false;             // 9-slice using sprite->border
  float borderScale = 1;           // screen pixels per atlas pixel of the border when sliced
};

// An RGBA8 image in memory, rows top first: the form procedural art and bakers produce.
struct Image {
  int width = 0;                 // columns
  int height = 0;                // rows
  std::vector<uint32_t> pixels;  // width * height, each 0xAABBGGRR (bytes R, G, B, A in memory)
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  // Starts a frame and clears it to `clear`.
  virtual void BeginFrame(Color clear) = 0;
  // Finishes the frame: shows it in a window; headless keeps it for ReadPixels and PNG capture.
  // A renderer may rasterise and show only the regions in which this frame differs from the
  // last one; the finished frame is the same either way.
  virtual void EndFrame() = 0;
  // The next frame is rasterised whole, not only where it changed (a benchmark of whole frames).
  virtual void RedrawAll() {}

  // Output size in pixels (high-DPI: physical pixels, also the unit of pointer positions).
  virtual Vector2 ScreenSize() const = 0;

  virtual void DrawSprite(const SpriteDraw& draw) = 0;
  // The sprite placed by localToScreen: its local bounds (world units around its pivot, see
  // Sprite::LocalBounds) mapped to screen pixels.
  void DrawSprite(const Sprite& sprite, const Affine2D& localToScreen, Color tint = Color::white, float fillAmount = 1);
  // The sprite stretched over four corners.
  void DrawSprite(const Sprite& sprite, const Quad& quad, Color tint = Color::white, float fillAmount = 1);

  // A filled rectangle, or any filled quad, in one colour.
  virtual void DrawRect(const Quad& quad, Color color) = 0;
  void DrawRect(const Rect& rect, Color color) { DrawRect(Quad::FromRect(rect), color); }

  // Clipping for scroll views: later draws show only inside the intersection of every pushed
  // rectangle (screen pixels). Pops must match pushes; BeginFrame starts with no clip. The
  // defaults do nothing, so a recording renderer in a test need not care.
  virtual void PushClip(const Rect& rect) { (void)rect; }
  virtual void PopClip() {}

  virtual void DrawText(const TextDraw& text) = 0;
  // Size in pixels of text laid out at fontSize (unscaled). With wrapWidth > 0 lines break there.
  virtual Vector2 MeasureText(std::string_view text, float fontSize, FontStyle style = FontStyle::Normal,
                              float wrapWidth = 0) = 0;
  // The largest whole pixel size from minSize up to maxSize at which the text fits inside
  // `box` (wrapping at box.x when wrap is set); minSize when even that does not fit. This is the
  // automatic size of a label with a maximum font size.
  int BestFitSize(std::string_view text, Vector2 box, int minSize, int maxSize, FontStyle style = FontStyle::Normal,
                  bool wrap = false);
  // The labels' fitted sizes as this renderer measures them, shared by every label it draws.
  TextFitCache& FittedText() { return fittedText; }
  // Names what MeasureText's answers depend on (the fonts and the text library's version), so
  // fitted sizes kept in a file are used again only where they still hold; empty when that
  // cannot be told, and then they are not kept.
  virtual std::string TextMetrics() { return {}; }
  // Label pictures drawn in an earlier run, kept in a file: a renderer that keeps them draws the
  // labels it finds there without opening a font. One that does not ignores both.
  virtual void ReadKeptLabels(const std::filesystem::path& path) { (void)path; }
  virtual void WriteKeptLabels(const std::filesystem::path& path) { (void)path; }

  // Textures: an RGBA image becomes a texture (mipmapped, so small on-screen sizes stay smooth).
  // Answers 0 on failure (one error line).
  virtual TextureId CreateTexture(const Image& image) = 0;
  virtual void DestroyTexture(TextureId id) = 0;

  // Pictures: the draws between BeginPicture and EndPicture go into a new texture of width x
  // height pixels, which starts transparent, instead of the frame (in the same coordinates as the
  // screen: origin bottom-left, y up). EndPicture answers the texture, to be drawn as a sprite and
  // destroyed by its owner; 0 with no picture begun. A renderer without pictures answers false,
  // and its caller draws the layers themselves.
  virtual bool BeginPicture(int width, int height) {
    (void)width;
    (void)height;
    return false;
  }
  virtual TextureId EndPicture() { return 0; }

  // The last finished frame as an image (headless and window), for tests and screenshots.
  virtual Image ReadPixels() = 0;

 private:
  TextFitCache fittedText;
};
