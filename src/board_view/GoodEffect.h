// A praise picture over the board: one of its pictures, chosen by index, shown for a moment
// before the object removes itself.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SpriteRenderer.h"

struct Sprite;

class GoodEffect final : public Component {
 public:
  GoodEffect() { wantsFrameCalls = false; }
  GoodEffect(const GoodEffect& other) = default;

  Handle<SpriteRenderer> main;    // shows the chosen picture (set in the template)
  std::vector<const Sprite*> sp;  // the pictures to choose from (set in the template)
  float lifeTime = 1;             // seconds before the object removes itself, default 1

  // Shows sp[index], index clamped into the list, and removes the object after lifeTime. With no
  // pictures there is nothing to show: one line, and the object goes at once.
  void Set(int index);
};
