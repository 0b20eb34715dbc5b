// Draws one sprite at its scene object's transform, tinted, ordered against the other sprite
// renderers by sorting order (higher draws later, on top). A tile is a body renderer with a
// face renderer drawn one order above it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Sprite.h"

class SpriteRenderer final : public Component, public IColorTweenable {
 public:
  SpriteRenderer() { wantsFrameCalls = false; }
  SpriteRenderer(const SpriteRenderer&) = default;

  const Sprite* sprite() const { return spriteRef; }
  void SetSprite(const Sprite* value);
  Color color() const { return tint; }
  void SetColor(Color value);
  int sortingOrder() const { return order; }
  void SetSortingOrder(int value);
  bool flipX() const { return flipHorizontal; }
  void SetFlipX(bool value);
  // The drawn size in world units at scale 1: the sprite's own size.
  Vector2 size() const;
  // The world-space box around the drawn picture (centre and size; z size 0).
  struct Bounds {
    Vector3 center;  // world units
    Vector3 size;    // world units
  };
  Bounds bounds() const;

  Color TweenColor() const override { return tint; }
  void SetTweenColor(Color value) override { SetColor(value); }
  Tween DOFade(float endAlpha, float duration) { return ::DOFade(this, endAlpha, duration); }
  Tween DOColor(Color endValue, float duration) { return ::DOColor(this, endValue, duration); }

  int drawSerial = 0;  // enable order, the tie-break between equal sorting orders; set by the engine

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const Sprite* spriteRef = nullptr;  // atlas sprite (atlases live for the whole run); null draws nothing
  Color tint = Color::white;          // multiplies the sprite, default white
  int order = 0;                      // sorting order, default 0
  bool flipHorizontal = false;        // mirror along x, default off
};
