// Image: the quad of its rectangle, narrowed to the fill amount, drawn as a sprite or a colour box.
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"

namespace UI {

namespace {

// Canvas units of a sprite pixel: sprites are authored at 100 pixels per unit.
constexpr float ReferencePixelsPerUnit = 100;

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

// The left `share` of a quad (corners BL, BR, TR, TL).
Quad LeftShare(Quad q, float share) {
  q.corners[1] = Lerp(q.corners[0], q.corners[1], share);
  q.corners[2] = Lerp(q.corners[3], q.corners[2], share);
  return q;
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void Image::SetSprite(const Sprite* value) {
  if (value == picture) return;
  picture = value;
  MarkDirty();
}

void Image::SetType(Type value) {
  if (value == kind) return;
  kind = value;
  MarkDirty();
}

int Image::FillColumns(float share) const { return static_cast<int>(std::lround(share * fillWidth)); }

// The share drawn: whole pixels of the width once the width is known.
float Image::DrawnFill() const {
  if (fillWidth <= 0 || fill >= 1) return fill;
  return static_cast<float>(FillColumns(fill)) / fillWidth;
}

void Image::SetFillAmount(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == fill) return;
  const double now = Time::unscaledTime;
  const double since = now - fillSetAt;
  const float previous = fill;
  fill = value;
  fillSetAt = now;
  if (fillWidth <= 0 || FillColumns(value) != fillColumns || (value >= 1) != (previous >= 1)) MarkDirty();
  if (fillWidth <= 0 || value >= 1 || !wakesAtEdges) return;
  // A steady change tells when the next pixel is due, whether or not this one moved a pixel
  // (frames that come only when asked for move one each); a change after a long gap (the clock
  // resumed) says nothing of its rate, and the frames that follow measure it again. A running
  // clock's frames are at most a second apart (its digits step each second), so a longer gap is
  // one in which it stood still.
  constexpr double SteadyGap = 1.5;  // seconds
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr || since <= 0 || since > SteadyGap) return;
  const double rate = (value - previous) / since;  // share per real second
  const double edge = (FillColumns(value) + (rate > 0 ? 0.5 : -0.5)) / static_cast<double>(fillWidth);
  const double seconds = (edge - value) / rate;
  constexpr double Late = 0.001;  // just past the crossing, so the wake-up frame sees it crossed
  if (seconds > 0) engine->WakeAt(now + seconds + Late);
}

void Image::SetPixelsPerUnitMultiplier(float value) {
  value = std::max(value, 0.01f);
  if (value == borderDensity) return;
  borderDensity = value;
  MarkDirty();
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (picture == nullptr || rt == nullptr) return;
  const float unitsPerPixel = ReferencePixelsPerUnit / std::max(picture->pixelsPerUnit, 0.01f);
  rt->SetSizeDelta({picture->rect.width * unitsPerPixel, picture->rect.height * unitsPerPixel});
  MarkDirty();
}

void Image::Draw(const UiDrawContext& context) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || fill <= 0) return;
  Rect whole = rt->rect();
  if (fill < 1) {
    const Quad full = context.canvas.ScreenQuad(*rt, whole);
    fillWidth = Distance(full.corners[0], full.corners[1]);
    fillColumns = FillColumns(fill);
  }
  const float share = DrawnFill();
  if (share <= 0) return;
  const Color drawColor = DrawColor();
  if (drawColor.a <= 0) return;
  Rect local = whole;
  if (preserveAspect && picture != nullptr && picture->rect.width > 0 && picture->rect.height > 0) {
    const float aspect = static_cast<float>(picture->rect.width) / static_cast<float>(picture->rect.height);
    if (local.width / std::max(local.height, 1e-6f) > aspect) {
      const float w = local.height * aspect;
      local.x += (local.width - w) * 0.5f;
      local.width = w;
    } else {
      const float h = local.width / aspect;
      local.y += (local.height - h) * 0.5f;
      local.height = h;
    }
  }
  const Quad quad = context.canvas.ScreenQuad(*rt, local);
  if (picture == nullptr || !picture->IsValid()) {
    // No art: a plain box in the colour, the way panels and bars are blocked out.
    context.renderer.DrawRect(share < 1 ? LeftShare(quad, share) : quad, drawColor);
    return;
  }
  SpriteDraw draw;
  draw.sprite = picture;
  draw.quad = quad;
  draw.tint = drawColor;
  draw.fillAmount = share;
  draw.sliced = kind == Type::Sliced && !picture->border.IsZero();
  if (draw.sliced) {
    // Screen pixels per canvas unit, measured on the quad's height so scale tweens count.
    const float pixelsPerUnit = Distance(quad.corners[0], quad.corners[3]) / std::max(local.height, 1e-6f);
    draw.borderScale = pixelsPerUnit * ReferencePixelsPerUnit / std::max(picture->pixelsPerUnit, 0.01f) / borderDensity;
  }
  context.renderer.DrawSprite(draw);
}

}  // namespace UI
