// The base of everything a canvas draws (images, raw images, labels): a colour (which fade and
// colour tweens drive), whether it catches pointers, and a draw call made by the canvas.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Renderer.h"

namespace UI {

class Canvas;

// What a graphic needs while it draws: the renderer and the canvas that maps its rectangle to
// the screen.
struct UiDrawContext {
  IRenderer& renderer;
  const Canvas& canvas;
};

class Graphic : public Component, public IColorTweenable {
 public:
  using KindOf = Graphic;
  static constexpr uint32_t KindBit = component_kind::Graphic;

  Graphic();
  Graphic(const Graphic& other) = default;

  Color color() const { return tint; }
  void SetColor(Color value);
  // Fades keep the colour and change its alpha.
  void SetAlpha(float alpha) { SetColor(tint.WithAlpha(alpha)); }

  bool raycastTarget = true;  // catches pointers (and so hides them from the board), default on

  // The colour a button's state lays over this graphic (pressed tint); white leaves it as is.
  void SetStateTint(Color value);
  Color DrawColor() const { return tint * stateTint; }

  // The canvas this graphic belongs to: the nearest one up the tree, itself included.
  Canvas* canvas() const;
  // True when the screen point lies on the graphic's rectangle (rotation and scale respected).
  virtual bool Raycast(Vector2 screen, const Canvas& on) const;

  // DOFade(graphic, ...) and DOColor(graphic, ...) go through these.
  Color TweenColor() const override { return tint; }
  void SetTweenColor(Color value) override { SetColor(value); }

  // Draws itself; called by the canvas pass only for active, enabled graphics.
  virtual void Draw(const UiDrawContext& context) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Anything that changes the look asks for the next frame to be drawn, and counts as a change.
  void MarkDirty();

 public:
  // Changes of the look so far: a picture kept of it is stale once this moved on.
  uint32_t Version() const { return version; }

 protected:
 private:
  Color tint = Color::white;       // colour, default opaque white
  Color stateTint = Color::white;  // laid over by a button's state, default none
  uint32_t version = 0;            // changes of the look so far
};

}  // namespace UI
