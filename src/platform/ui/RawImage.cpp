// RawImage: the whole texture over the rectangle's quad.
#include "platform/ui/RawImage.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace UI {

void RawImage::SetTexture(TextureId id, int width, int height) {
  source.texture = id;
  source.rect = RectInt{0, 0, width, height};
  MarkDirty();
}

void RawImage::Draw(const UiDrawContext& context) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || !source.IsValid()) return;
  SpriteDraw draw;
  draw.sprite = &source;
  draw.quad = context.canvas.ScreenQuad(*rt, rt->rect());
  draw.tint = DrawColor();
  context.renderer.DrawSprite(draw);
}

}  // namespace UI
