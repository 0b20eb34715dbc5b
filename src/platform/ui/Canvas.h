// The root of a UI tree: its rectangle fills the screen (scaled by a CanvasScaler), its graphics
// draw after every sprite renderer, canvases in order of their sorting order, and its raycaster
// finds what a pointer is over.
#pragma once

#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Renderer.h"

class Camera;

namespace UI {

enum class RenderMode {
  ScreenSpaceOverlay,  // canvas units map onto screen pixels (times the scale factor)
  ScreenSpaceCamera,   // the canvas covers the camera's view: its world positions are world units
};

class Canvas : public Component {
 public:
  using KindOf = Canvas;
  static constexpr uint32_t KindBit = component_kind::Canvas;

  Canvas();
  Canvas(const Canvas& other);

  // Higher draws later (on top) and is hit first. A nested canvas uses its own order only with
  // overrideSorting; otherwise it draws with its parent canvas, right after it.
  int sortingOrder() const { return order; }
  void SetSortingOrder(int value);
  bool overrideSorting() const { return ownOrder; }
  void SetOverrideSorting(bool value);
  int EffectiveSortingOrder() const;

  RenderMode renderMode() const { return mode; }
  void SetRenderMode(RenderMode value);
  // The camera of a ScreenSpaceCamera canvas; the scene's main camera when unset.
  void SetWorldCamera(Camera* camera);
  Camera* worldCamera() const;

  // Screen pixels per canvas unit (from the CanvasScaler, 1 without one).
  float scaleFactor() const { return scale; }
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  // Screen pixels <-> the world space of this canvas's objects.
  Vector2 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToWorld(Vector2 screen) const;
  // A transform's local rectangle (or any local rectangle) as screen corners.
  Quad ScreenQuad(const Transform& transform, const Rect& local) const;
  // The point of the screen in a transform's local space.
  Vector2 ScreenToLocal(const Transform& transform, Vector2 screen) const;

  // Sizes and places a root canvas for the current screen; nested canvases are laid out by
  // their parents. Cheap when nothing changed.
  void UpdateRootLayout();

  // Every enabled canvas, in draw order (lowest sorting order first; ties in enable order,
  // a parent canvas before its nested ones).
  static std::vector<Canvas*> Ordered();
  // The UI draw pass: every canvas in order, each tree in sibling order.
  static void DrawAll(IRenderer& renderer);
  // Lays out every root canvas (screen size or camera changed).
  static void LayoutAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const Canvas* RootOf() const;
  friend class CachedPicture;
  void DrawTree(IRenderer& renderer, Transform* node, std::vector<Rect>& clips) const;
  // A node's own graphics, then its children's trees.
  void DrawContents(IRenderer& renderer, Transform* node, std::vector<Rect>& clips) const;

  int order = 0;                                     // sorting order, default 0
  bool ownOrder = false;                             // nested canvas uses its own order, default off
  RenderMode mode = RenderMode::ScreenSpaceOverlay;  // default overlay
  Handle<Camera> cameraRef;                          // camera of a camera-mode canvas, default the main camera
  float scale = 1;                                   // current screen pixels per canvas unit
  uint64_t enableSerial = 0;                         // when it was last enabled, for stable ties
};

}  // namespace UI
