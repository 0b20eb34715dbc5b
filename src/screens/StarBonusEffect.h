// A star effect beside a tile: on STAR_BONUS (payload the tile's view) a clone of the effect
// template appears 1.5 world units to the right of the view. Nothing in the game sends it yet.
#pragma once

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameObject;

class StarBonusEffect final : public Component {
 public:
  static constexpr float OffsetX = 1.5f;  // world units to the right of the tile

  Handle<GameObject> effect;  // the template cloned for each bonus (set in the scene)

  StarBonusEffect() { wantsFrameCalls = false; }
  StarBonusEffect(const StarBonusEffect& other) = default;

  void OnStarBonus(const Payload& data);  // STAR_BONUS: SquareView*

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
