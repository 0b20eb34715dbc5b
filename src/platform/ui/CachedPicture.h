// Draws its object and everything under it as one picture while the object is turned: the
// layers (a button, its icon, badge and label) are drawn once, upright, into a texture, which is
// then turned and moved each frame. A shaking button so costs one textured draw a frame rather
// than a resampled draw of every layer. At rest (not turned) the layers are drawn as usual, so a
// still screen is the same picture with or without it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"

namespace UI {

class Canvas;

class CachedPicture final : public Component {
 public:
  using KindOf = CachedPicture;
  static constexpr uint32_t KindBit = component_kind::CachedPicture;

  CachedPicture() {
    wantsFrameCalls = false;
    SetKind(KindBit);
  }
  // A copy draws its own picture when it first turns.
  CachedPicture(const CachedPicture& other) : Component(other) {}
  CachedPicture& operator=(const CachedPicture&) = delete;
  ~CachedPicture() override;

  // Pictures drawn so far: once per turn of the object, again when what it shows changed.
  int Builds() const { return builds; }
  bool HasPicture() const { return texture != 0; }

 protected:
  void OnDisable() override;

 private:
  friend class Canvas;
  // Called by the canvas pass in place of the node's own drawing: true when the picture was
  // drawn, false when the caller draws the layers (at rest, or the renderer has no pictures).
  bool Draw(IRenderer& renderer, const Canvas& canvas);
  // Draws the picture of the subtree, upright; false when nothing could be drawn.
  bool Build(IRenderer& renderer, const Canvas& canvas, uint64_t key);
  // What the picture shows: the subtree's layout, switches and graphics' versions, and the scale.
  uint64_t Key(const Canvas& canvas) const;
  void Release();

  IRenderer* owner = nullptr;          // the renderer that holds the texture
  const IRenderer* refused = nullptr;  // a renderer without pictures: not asked again
  TextureId texture = 0;               // the picture, 0 when none is kept
  Sprite sprite;                       // the whole texture
  uint64_t builtKey = 0;               // Key() when it was drawn
  std::vector<Vector3> corners;        // the picture's corners in the object's own space: BL, BR, TR, TL
  int builds = 0;
};

}  // namespace UI
