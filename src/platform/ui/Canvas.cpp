// Canvas: root layout for the screen, the registry of enabled canvases, the screen mapping of
// its objects and the UI draw pass (sibling order, clipped by RectMask2D).
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CachedPicture.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiSystem.h"

namespace UI {

namespace {

struct Registered {
  Handle<Canvas> canvas;
  uint64_t serial;
};
std::vector<Registered>& Registry() {
  static std::vector<Registered> list;
  return list;
}
uint64_t nextSerial = 1;

// How far in front of its camera a camera-mode canvas sits, world units.
constexpr float PlaneDistance = 10;

Rect Bounds(const Quad& q) {
  float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
  for (const Vector2& c : q.corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Canvas::Canvas() {
  wantsFrameCalls = false;
  SetKind(KindBit);
}

Canvas::Canvas(const Canvas& other)
    : Component(other), order(other.order), ownOrder(other.ownOrder), mode(other.mode), cameraRef(other.cameraRef) {}

void Canvas::SetSortingOrder(int value) {
  if (value == order) return;
  order = value;
  Engine::visualDirty = true;
}

void Canvas::SetOverrideSorting(bool value) {
  if (value == ownOrder) return;
  ownOrder = value;
  Engine::visualDirty = true;
}

int Canvas::EffectiveSortingOrder() const {
  if (ownOrder || isRootCanvas()) return order;
  const Transform* up = transform->parent();
  const Canvas* parentCanvas = up != nullptr ? up->gameObject->GetComponentInParent<Canvas>() : nullptr;
  return parentCanvas != nullptr ? parentCanvas->EffectiveSortingOrder() : order;
}

void Canvas::SetRenderMode(RenderMode value) {
  if (value == mode) return;
  mode = value;
  UpdateRootLayout();
  Engine::visualDirty = true;
}

bool Canvas::isRootCanvas() const {
  const Transform* up = transform != nullptr ? transform->parent() : nullptr;
  return up == nullptr || up->gameObject->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::rootCanvas() { return const_cast<Canvas*>(RootOf()); }

void Canvas::SetWorldCamera(Camera* camera) {
  cameraRef = camera;
  UpdateRootLayout();
  Engine::visualDirty = true;
}

Camera* Canvas::worldCamera() const {
  if (Camera* c = cameraRef.Get()) return c;
  return Camera::main();
}

const Canvas* Canvas::RootOf() const {
  const Canvas* root = this;
  for (const Transform* t = transform->parent(); t != nullptr; t = t->parent()) {
    if (const Canvas* c = t->gameObject->GetComponent<Canvas>()) root = c;
  }
  return root;
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  const Canvas* root = RootOf();
  if (root->mode == RenderMode::ScreenSpaceCamera) {
    if (const Camera* camera = root->worldCamera()) {
      const Vector3 screen = camera->WorldToScreenPoint(world);
      return {screen.x, screen.y};
    }
  }
  return {world.x, world.y};
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  const Canvas* root = RootOf();
  if (root->mode == RenderMode::ScreenSpaceCamera) {
    if (const Camera* camera = root->worldCamera()) {
      // On the canvas's own plane, so the point lies on the UI and not in front of it.
      const float distance = root->transform->Position().z - camera->transform->Position().z;
      return camera->ScreenToWorldPoint({screen.x, screen.y, distance});
    }
  }
  return {screen.x, screen.y, 0};
}

void Canvas::UpdateRootLayout() {
  Engine* engine = Engine::CurrentOrNull();
  RectTransform* rt = rectTransform();
  if (engine == nullptr || rt == nullptr || !isRootCanvas()) return;
  const Vector2 screen{static_cast<float>(engine->ScreenWidth()), static_cast<float>(engine->ScreenHeight())};
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  const float factor = scaler != nullptr && scaler->isActiveAndEnabled() ? scaler->ScaleFor(screen) : 1;
  const Vector2 size = CanvasScaling::CanvasSize(screen, factor);
  Vector3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
  float unitScale = factor;  // world units per canvas unit: overlay worlds are screen pixels
  if (mode == RenderMode::ScreenSpaceCamera) {
    if (const Camera* camera = worldCamera()) {
      const Vector3 eye = camera->transform->Position();
      const float worldPerPixel = 2 * camera->orthographicSize / std::max(screen.y, 1.0f);
      unitScale = factor * worldPerPixel;
      position = {eye.x, eye.y, eye.z + PlaneDistance};
    }
  }
  scale = factor;
  if (rt->Pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  if (rt->AnchorMin() != Vector2{0.5f, 0.5f} || rt->AnchorMax() != Vector2{0.5f, 0.5f})
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->LocalScale() != Vector3{unitScale, unitScale, 1}) rt->SetLocalScale({unitScale, unitScale, 1});
  if (rt->LocalPosition() != position) rt->SetLocalPosition(position);
}

Quad Canvas::ScreenQuad(const Transform& t, const Rect& local) const {
  const Affine& m = t.LocalToWorld();
  const Vector3 corners[4] = {
      {local.x, local.y, 0}, {local.xMax(), local.y, 0}, {local.xMax(), local.yMax(), 0}, {local.x, local.yMax(), 0}};
  Quad q;
  for (int i = 0; i < 4; ++i) q.corners[static_cast<size_t>(i)] = WorldToScreen(m.MultiplyPoint(corners[i]));
  return q;
}

Vector2 Canvas::ScreenToLocal(const Transform& t, Vector2 screen) const {
  const Vector3 local = t.InverseTransformPoint(ScreenToWorld(screen));
  return {local.x, local.y};
}

void Canvas::OnEnable() {
  UiSystem::Install();
  auto& list = Registry();
  std::erase_if(list, [this](const Registered& r) { return !r.canvas || r.canvas.Get() == this; });
  enableSerial = nextSerial++;
  list.push_back({Handle<Canvas>(this), enableSerial});
  UpdateRootLayout();
  Engine::visualDirty = true;
}

void Canvas::OnDisable() {
  std::erase_if(Registry(), [this](const Registered& r) { return !r.canvas || r.canvas.Get() == this; });
  Engine::visualDirty = true;
}

std::vector<Canvas*> Canvas::Ordered() {
  auto& list = Registry();
  std::erase_if(list, [](const Registered& r) { return !r.canvas; });
  struct Entry {
    Canvas* canvas;
    int order;
    int depth;  // nesting depth: a parent canvas before the canvases inside it
    uint64_t serial;
  };
  std::vector<Entry> entries;
  entries.reserve(list.size());
  for (const Registered& r : list) {
    Canvas* c = r.canvas.Get();
    if (!c->isActiveAndEnabled()) continue;
    int depth = 0;
    for (Transform* t = c->transform->parent(); t != nullptr; t = t->parent())
      if (t->gameObject->GetComponent<Canvas>() != nullptr) ++depth;
    entries.push_back({c, c->EffectiveSortingOrder(), depth, r.serial});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.serial < b.serial;
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

void Canvas::LayoutAll() {
  for (Canvas* c : Ordered())
    if (c->isRootCanvas()) c->UpdateRootLayout();
}

void Canvas::DrawAll(IRenderer& renderer) {
  std::vector<Rect> clips;
  for (Canvas* c : Ordered()) {
    if (c->isRootCanvas()) c->UpdateRootLayout();
    clips.clear();
    c->DrawTree(renderer, c->transform, clips);
  }
}

void Canvas::DrawTree(IRenderer& renderer, Transform* node, std::vector<Rect>& clips) const {
  GameObject* go = node->gameObject;
  if (!go->activeSelf()) return;
  if (node != transform && go->GetComponent<Canvas>() != nullptr) return;  // drawn in its own turn
  bool clipped = false;
  if (const RectMask2D* mask = go->GetComponent<RectMask2D>(); mask != nullptr && mask->isActiveAndEnabled()) {
    if (const RectTransform* rt = node->AsRect()) {
      Rect area = Bounds(ScreenQuad(*rt, rt->rect()));
      if (!clips.empty()) area = Intersect(area, clips.back());
      clips.push_back(area);
      renderer.PushClip(area);
      clipped = true;
    }
  }
  const bool hidden = clipped && (clips.back().width <= 0 || clips.back().height <= 0);
  if (!hidden) {
    CachedPicture* picture = go->GetComponent<CachedPicture>();
    if (picture == nullptr || !picture->isActiveAndEnabled() || !picture->Draw(renderer, *this))
      DrawContents(renderer, node, clips);
  }
  if (clipped) {
    renderer.PopClip();
    clips.pop_back();
  }
}

void Canvas::DrawContents(IRenderer& renderer, Transform* node, std::vector<Rect>& clips) const {
  const UiDrawContext context{renderer, *this};
  for (const auto& component : node->gameObject->Components()) {
    auto* graphic = engine_detail::ComponentAs<Graphic>(component.get());
    if (graphic != nullptr && graphic->isActiveAndEnabled()) graphic->Draw(context);
  }
  for (Transform* child : node->Children()) DrawTree(renderer, child, clips);
}

}  // namespace UI
