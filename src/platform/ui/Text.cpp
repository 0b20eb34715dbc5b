// Text: best-fit sizing (cached until the text or box changes) and the draw through the renderer.
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace UI {

void Text::SetText(std::string_view value) {
  if (value == content) return;
  content = value;
  MarkDirty();
}

void Text::SetFontSize(int value) {
  value = std::max(value, 1);
  if (value == size) return;
  size = value;
  MarkDirty();
}

void Text::SetFontStyle(FontStyle value) {
  if (value == style) return;
  style = value;
  MarkDirty();
}

void Text::SetAlignment(TextAnchor value) {
  if (value == anchor) return;
  anchor = value;
  MarkDirty();
}

void Text::SetWrap(bool value) {
  if (value == wrapLines) return;
  wrapLines = value;
  MarkDirty();
}

void Text::SetResizeTextForBestFit(bool value) {
  if (value == bestFit) return;
  bestFit = value;
  MarkDirty();
}

void Text::SetResizeTextMinSize(int value) {
  value = std::max(value, 1);
  if (value == minSize) return;
  minSize = value;
  MarkDirty();
}

void Text::SetResizeTextMaxSize(int value) {
  value = std::max(value, 1);
  if (value == maxSize) return;
  maxSize = value;
  MarkDirty();
}

int Text::DrawnFontSize(IRenderer& renderer) {
  if (!bestFit) return size;
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return size;
  const Vector2 box = rt->rect().size();
  if (fit.text != content || fit.box != box || fit.minSize != minSize || fit.maxSize != maxSize || fit.style != style ||
      fit.wrap != wrapLines) {
    fit = {content, box, minSize, maxSize, style, wrapLines, 0, false};
    // Fitting measures the text at several sizes; the same label in the same box fits the same
    // way every time, so the renderer keeps the answers (and they outlive the run).
    const TextFitCache::Key key{content, box, minSize, maxSize, style, wrapLines};
    if (const std::optional<TextFitCache::Fit> known = renderer.FittedText().Find(key)) {
      fit.result = known->size;
      fit.wrapped = known->wrapped;
    } else {
      fit.result = renderer.BestFitSize(content, box, minSize, maxSize, style, wrapLines);
      if (!wrapLines && fit.result <= minSize &&
          renderer.MeasureText(content, static_cast<float>(minSize), style).x > box.x) {
        fit.result = renderer.BestFitSize(content, box, minSize, maxSize, style, true);
        fit.wrapped = true;
      }
      renderer.FittedText().Store(key, {fit.result, fit.wrapped});
    }
  }
  return fit.result;
}

bool Text::DrawnWrapped(IRenderer& renderer) {
  DrawnFontSize(renderer);
  return wrapLines || (bestFit && fit.wrapped);
}

void Text::Draw(const UiDrawContext& context) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || content.empty()) return;
  const Color drawColor = DrawColor();
  if (drawColor.a <= 0) return;
  const Rect local = rt->rect();
  if (local.width <= 0 || local.height <= 0) return;
  const Quad quad = context.canvas.ScreenQuad(*rt, local);
  // Labels are laid out upright: the screen box of the quad, at the scale its height shows.
  float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
  for (const Vector2& c : quad.corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  const Vector2 up = quad.corners[3] - quad.corners[0];
  const float scale = std::hypot(up.x, up.y) / local.height;
  if (scale <= 0) return;
  TextDraw draw;
  draw.text = content;
  draw.fontSize = static_cast<float>(DrawnFontSize(context.renderer));
  draw.color = drawColor;
  draw.rect = Rect{minX, minY, maxX - minX, maxY - minY};
  draw.alignment = anchor;
  draw.style = style;
  draw.wrap = DrawnWrapped(context.renderer);
  draw.scale = scale;
  context.renderer.DrawText(draw);
}

}  // namespace UI
