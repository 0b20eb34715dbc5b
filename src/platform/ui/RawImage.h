// A UI picture straight from a texture (a video frame, a capture), stretched over its rectangle.
#pragma once

#include "platform/gfx/Sprite.h"
#include "platform/ui/Graphic.h"

namespace UI {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage& other) = default;

  TextureId texture() const { return source.texture; }
  // The texture and its size in pixels; texture 0 shows nothing.
  void SetTexture(TextureId id, int width, int height);

  void Draw(const UiDrawContext& context) override;

 private:
  Sprite source;  // the whole texture as an anonymous sprite, default none
};

}  // namespace UI
