// A UI picture: a sprite (or a plain colour box when it has none) stretched over its rectangle,
// optionally 9-sliced, optionally filled from the left edge by fillAmount (a clock or meter bar).
#pragma once

#include "platform/gfx/Sprite.h"
#include "platform/ui/Graphic.h"

namespace UI {

class Image : public Graphic {
 public:
  enum class Type {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // 9-slice: the sprite's border keeps its size, the middle stretches
  };

  Image() = default;
  Image(const Image& other) = default;

  const Sprite* sprite() const { return picture; }
  void SetSprite(const Sprite* value);
  Type type() const { return kind; }
  void SetType(Type value);
  // Share of the width drawn, from the left edge: 0 draws nothing, 1 all; clamped to 0..1. It is
  // drawn to the nearest whole screen pixel, so a change that moves no pixel (a clock bar that
  // loses 1/6000 a frame) asks for no drawing; instead the bar asks the engine to wake when, at
  // the rate it has been changing, it next crosses a pixel.
  float fillAmount() const { return fill; }
  void SetFillAmount(float value);
  // Off for a bar whose owner steps it on a timetable of its own and asks for those frames
  // itself (the level's clock): the bar then asks for no wake-ups at its pixels. Default on.
  void SetWakesAtPixelEdges(bool value) { wakesAtEdges = value; }
  // Canvas units per border pixel of a sliced sprite are 100 / pixelsPerUnit / this.
  float pixelsPerUnitMultiplier() const { return borderDensity; }
  void SetPixelsPerUnitMultiplier(float value);
  bool preserveAspect = false;  // draw the sprite at its aspect ratio, centred in the rectangle, default off

  // Sizes the rectangle to the sprite's own size (its pixels at 100 pixels per unit).
  void SetNativeSize();

  void Draw(const UiDrawContext& context) override;

 private:
  const Sprite* picture = nullptr;  // from the sprite atlas, which outlives every scene; default none
  Type kind = Type::Simple;         // default simple
  float fill = 1;                   // fill amount, default 1 (whole)
  float borderDensity = 1;          // pixels-per-unit multiplier of sliced borders, default 1
  float fillWidth = 0;              // screen pixels of the whole width at the last draw; 0 before it
  int fillColumns = -1;             // whole pixels of the fill at the last draw
  double fillSetAt = -1;            // real time of the last fill change, seconds
  bool wakesAtEdges = true;         // asks the engine for the frame of its next pixel
  int FillColumns(float share) const;
  float DrawnFill() const;
};

}  // namespace UI
