// CachedPicture: the subtree drawn upright into a texture through a renderer that shifts every
// draw into the picture, then drawn as one sprite on the object's turned rectangle.
#include "platform/ui/CachedPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace UI {

namespace {

// Every draw moved by -offset screen pixels: the screen's rest pose becomes the picture's.
class ShiftedRenderer final : public IRenderer {
 public:
  ShiftedRenderer(IRenderer& to_, Vector2 offset_) : to(to_), offset(offset_) {}

  void BeginFrame(Color clear) override { (void)clear; }
  void EndFrame() override {}
  Vector2 ScreenSize() const override { return to.ScreenSize(); }
  void DrawSprite(const SpriteDraw& draw) override {
    SpriteDraw moved = draw;
    for (Vector2& corner : moved.quad.corners) corner = corner - offset;
    to.DrawSprite(moved);
  }
  void DrawRect(const Quad& quad, Color color) override {
    Quad moved = quad;
    for (Vector2& corner : moved.corners) corner = corner - offset;
    to.DrawRect(moved, color);
  }
  void PushClip(const Rect& rect) override {
    to.PushClip({rect.x - offset.x, rect.y - offset.y, rect.width, rect.height});
  }
  void PopClip() override { to.PopClip(); }
  void DrawText(const TextDraw& text) override {
    TextDraw moved = text;
    moved.rect.x -= offset.x;
    moved.rect.y -= offset.y;
    to.DrawText(moved);
  }
  Vector2 MeasureText(std::string_view text, float fontSize, FontStyle style, float wrapWidth) override {
    return to.MeasureText(text, fontSize, style, wrapWidth);
  }
  TextureId CreateTexture(const Image& image) override { return to.CreateTexture(image); }
  void DestroyTexture(TextureId id) override { to.DestroyTexture(id); }
  Image ReadPixels() override { return to.ReadPixels(); }

 private:
  IRenderer& to;
  Vector2 offset;
};

// FNV-1a over the bytes of plain values.
struct Hasher {
  uint64_t value = 14695981039346656037ull;
  template <class T>
  void Add(const T& v) {
    std::array<unsigned char, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &v, sizeof(T));
    for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
  }
};

void HashTree(const Transform* node, bool root, Hasher& hash) {
  const GameObject* go = node->gameObject;
  hash.Add(go->activeSelf());
  if (!go->activeSelf()) return;
  if (!root) {
    hash.Add(node->LocalPosition());
    hash.Add(node->LocalEulerAngles());
    hash.Add(node->LocalScale());
  }
  if (const RectTransform* rt = node->AsRect()) hash.Add(rt->rect());
  for (const auto& component : go->Components()) {
    if (const auto* graphic = engine_detail::ComponentAs<const Graphic>(component.get())) {
      hash.Add(graphic->isActiveAndEnabled());
      hash.Add(graphic->Version());
    }
  }
  for (const Transform* child : node->Children()) HashTree(child, false, hash);
}

// The screen box of every graphic the canvas draws under `node` (nested canvases draw apart).
void Extent(const Canvas& canvas, const Transform* node, bool root, bool& any, Vector2& min, Vector2& max) {
  const GameObject* go = node->gameObject;
  if (!go->activeSelf() || (!root && go->GetComponent<Canvas>() != nullptr)) return;
  for (const auto& component : go->Components()) {
    const auto* graphic = engine_detail::ComponentAs<const Graphic>(component.get());
    const RectTransform* rt = node->AsRect();
    if (graphic == nullptr || !graphic->isActiveAndEnabled() || rt == nullptr) continue;
    for (const Vector2& c : canvas.ScreenQuad(*rt, rt->rect()).corners) {
      if (!any) min = max = c;
      any = true;
      min = {std::min(min.x, c.x), std::min(min.y, c.y)};
      max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
  }
  for (const Transform* child : node->Children()) Extent(canvas, child, false, any, min, max);
}

}  // namespace

CachedPicture::~CachedPicture() { Release(); }

void CachedPicture::OnDisable() { Release(); }

void CachedPicture::Release() {
  // Only a renderer still in use is asked: at shutdown it may be gone before the scene.
  const Engine* engine = Engine::CurrentOrNull();
  if (texture != 0 && engine != nullptr && engine->GetRenderer() == owner) owner->DestroyTexture(texture);
  texture = 0;
  owner = nullptr;
}

uint64_t CachedPicture::Key(const Canvas& canvas) const {
  Hasher hash;
  hash.Add(transform->LossyScale());
  hash.Add(canvas.scaleFactor());
  HashTree(transform, true, hash);
  return hash.value;
}

bool CachedPicture::Draw(IRenderer& renderer, const Canvas& canvas) {
  if (transform->LocalEulerAngles().z == 0) {
    // At rest: the layers themselves, pixel for pixel as without a picture; the next turn
    // draws a fresh one.
    if (texture != 0 && owner == &renderer) Release();
    return false;
  }
  if (&renderer == refused) return false;
  const uint64_t key = Key(canvas);
  if (texture == 0 || owner != &renderer || key != builtKey) {
    Release();
    if (!Build(renderer, canvas, key)) return false;
  }
  const Affine& toWorld = transform->LocalToWorld();
  SpriteDraw draw;
  draw.sprite = &sprite;
  for (size_t i = 0; i < 4; ++i) draw.quad.corners[i] = canvas.WorldToScreen(toWorld.MultiplyPoint(corners[i]));
  renderer.DrawSprite(draw);
  return true;
}

bool CachedPicture::Build(IRenderer& renderer, const Canvas& canvas, uint64_t key) {
  // Drawn upright: the object is turned back for the picture and returned to its turn after.
  const Vector3 turned = transform->LocalEulerAngles();
  transform->SetLocalEulerAngles({turned.x, turned.y, 0});
  bool any = false;
  Vector2 min, max;
  Extent(canvas, transform, true, any, min, max);
  // A pixel of room on each side for the rasteriser's rounding.
  const float left = std::floor(min.x) - 1, bottom = std::floor(min.y) - 1;
  const int width = static_cast<int>(std::ceil(max.x) + 1 - left);
  const int height = static_cast<int>(std::ceil(max.y) + 1 - bottom);
  bool drawn = false;
  const bool begun = any && renderer.BeginPicture(width, height);
  if (any && !begun) refused = &renderer;
  if (begun) {
    ShiftedRenderer shifted(renderer, {left, bottom});
    std::vector<Rect> clips;
    canvas.DrawContents(shifted, transform, clips);
    texture = renderer.EndPicture();
    drawn = texture != 0;
  }
  if (drawn) {
    owner = &renderer;
    builtKey = key;
    ++builds;
    sprite = Sprite{};
    sprite.texture = texture;
    sprite.rect = {0, 0, width, height};
    const float right = left + static_cast<float>(width), top = bottom + static_cast<float>(height);
    corners.clear();
    for (const Vector2 screen :
         {Vector2{left, bottom}, Vector2{right, bottom}, Vector2{right, top}, Vector2{left, top}})
      corners.push_back(transform->InverseTransformPoint(canvas.ScreenToWorld(screen)));
  }
  transform->SetLocalEulerAngles(turned);
  return drawn;
}

}  // namespace UI
