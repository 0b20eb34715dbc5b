// The win celebration: a burst of confetti and sparkles thrown up over the screens when the level
// is won. ParticleBurst is the small emitter behind it: pictures under its own rectangle, thrown
// out from its centre, falling, spinning and fading, all on the frame clock.
#pragma once

#include <vector>

#include "core/EventDispatcher.h"
#include "platform/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"

struct Sprite;
namespace UI {
class Image;
}

class ParticleBurst final : public Component {
 public:
  int count = 60;         // particles per burst
  float lifetime = 1.6f;  // seconds a particle lives, longest
  float speedMin = 380;   // launch speed range, parent units per second
  float speedMax = 900;
  float spreadDegrees = 75;  // half angle of the launch cone around straight up
  float gravity = 1400;      // downward pull, parent units per second squared
  float drag = 1.2f;         // share of the speed lost per second
  float sizeMin = 14;        // particle size range, parent units
  float sizeMax = 34;
  float spinMax = 540;                  // largest spin, degrees per second either way
  std::vector<const Sprite*> pictures;  // drawn at random; a null entry is a plain confetti strip
  std::vector<Color> colors;            // tints drawn at random; white when empty

  ParticleBurst() = default;
  ParticleBurst(const ParticleBurst& other) = default;

  // Throws a new burst (an older one still in the air starts over).
  void Play();
  bool IsPlaying() const { return playing; }
  int AliveCount() const;

 protected:
  void Update() override;

 private:
  struct Particle {
    Handle<UI::Image> image;
    Vector2 position;
    Vector2 velocity;
    float spin = 0;   // degrees per second
    float angle = 0;  // degrees
    float age = 0;    // seconds
    float life = 0;   // seconds
    float alpha = 1;  // the tint's own alpha
  };
  void Ensure();

  std::vector<Particle> particles;  // the pool, made on the first burst
  bool playing = false;
};

class WinEffect final : public Component {
 public:
  Handle<ParticleBurst> particleSystem;  // the burst played on a win (set in the template)

  WinEffect() { wantsFrameCalls = false; }
  WinEffect(const WinEffect& other) = default;

  void OnWin();  // MANAGER_WIN

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
