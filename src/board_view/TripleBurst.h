// What a player sees when a set leaves the tray: a flash and a ring of sparkles where it
// vanished, and praise over the board when sets follow each other quickly.
#pragma once

#include <vector>

#include "core/EventDispatcher.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"

class GameObject;
struct Sprite;

class TripleBurst final : public Component {
 public:
  static constexpr int Order = 6000;           // above the tray items (5000 up)
  static constexpr float BurstSeconds = 0.4f;  // flash and sparkles, start to gone
  static constexpr int Sparkles = 8;
  static constexpr float SparkleReach = 1.1f;  // world units from the centre
  static constexpr float ComboSeconds = 4;     // a set within this long of the last one is a streak

  const Sprite* glow = nullptr;        // the flash (set in the scene)
  const Sprite* sparkle = nullptr;     // one sparkle (set in the scene)
  Color tint{1, 0.93f, 0.55f, 1};      // colour of flash and sparkles (set in the scene)
  Handle<GameObject> praiseTemplate;   // a GoodEffect shown for a streak (set in the scene)
  Vector2 praiseViewport{0.5f, 0.8f};  // where the praise shows, in viewport units (0..1)

  TripleBurst() { wantsFrameCalls = false; }
  TripleBurst(const TripleBurst& other) = default;

  // SQUARE_RUBY_REMOVED: the burst at the set's place, and praise for a streak.
  void OnCleared(const Payload& data);
  // LOAD_LEVEL: no streak carries over into a new level.
  void OnLoad();
  int Streak() const { return streak; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Flash(Vector3 at);
  void Praise();

  int streak = 0;              // sets in the current streak
  double lastClearAt = -1000;  // game time of the last set, seconds
};
