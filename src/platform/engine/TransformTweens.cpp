// Tweens of transforms: moves, scales and rotations as value tracks, and the shakes, which play
// a precomputed run of random offsets that shrink to nothing.
#include <cmath>
#include <functional>
#include <numbers>

#include "core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

namespace {

Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// A Vector3 property of a transform driven from its start value to an end value.
class Vector3Track final : public TweenTrack {
 public:
  using Get = Vector3 (*)(const Transform&);
  using Set = void (*)(Transform&, Vector3);
  Vector3Track(Transform* t_, Get get_, Set set_, Vector3 end_, bool snap_, int axisMask_)
      : t(t_), get(get_), set(set_), end(end_), snap(snap_), axisMask(axisMask_) {}
  void Begin() override { from = get(*t); }
  void Apply(float eased, float) override {
    Vector3 v = from + (end - from) * eased;
    // Single-axis moves leave the other axes to whoever else moves them meanwhile.
    if (axisMask != 7) {
      const Vector3 now = get(*t);
      if ((axisMask & 1) == 0) v.x = now.x;
      if ((axisMask & 2) == 0) v.y = now.y;
      if ((axisMask & 4) == 0) v.z = now.z;
    }
    set(*t, snap ? Snap(v) : v);
  }

 private:
  Transform* t;  // safe: the runner checks the tween's target (this transform) before every step
  Get get;
  Set set;
  Vector3 from;
  Vector3 end;
  bool snap;
  int axisMask;  // bit 0 x, bit 1 y, bit 2 z
};

class ShakeTrack final : public TweenTrack {
 public:
  using Get = Vector3 (*)(const Transform&);
  using Set = void (*)(Transform&, Vector3);
  ShakeTrack(Transform* t_, Get get_, Set set_, Vector3 strength_, float duration_, int vibrato_, float randomness_,
             bool snap_, bool fadeOut_)
      : t(t_),
        get(get_),
        set(set_),
        strength(strength_),
        duration(duration_),
        vibrato(vibrato_),
        randomness(randomness_),
        snap(snap_),
        fadeOut(fadeOut_) {}

  bool UsesEase() const override { return false; }

  void Begin() override {
    origin = get(*t);
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    keys.clear();
    keys.reserve(static_cast<size_t>(count) + 1);
    keys.emplace_back();
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 1; i < count; ++i) {
      if (i > 1) angle = angle - 180.0f + Random::Range(-randomness, randomness);
      const float fade = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
      const float rad = angle * std::numbers::pi_v<float> / 180.0f;
      const float c = std::cos(rad);
      const float s = std::sin(rad);
      keys.emplace_back(strength.x * c * fade, strength.y * s * fade, strength.z * c * fade);
    }
    keys.emplace_back();  // ends where it began
  }

  void Apply(float, float linear) override {
    const float at = linear * static_cast<float>(keys.size() - 1);
    const size_t i = std::min(static_cast<size_t>(at), keys.size() - 2);
    const float f = at - static_cast<float>(i);
    const Vector3 offset = keys[i] + (keys[i + 1] - keys[i]) * f;
    const Vector3 v = origin + offset;
    set(*t, snap ? Snap(v) : v);
  }

 private:
  Transform* t;  // safe: the runner checks the tween's target before every step
  Get get;
  Set set;
  Vector3 strength;
  float duration;
  int vibrato;
  float randomness;
  bool snap;
  bool fadeOut;
  Vector3 origin;
  std::vector<Vector3> keys;  // offsets at evenly spaced times, first and last zero
};

Vector3 TwGetPosition(const Transform& t) { return t.Position(); }
void TwSetPosition(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 TwGetLocalPosition(const Transform& t) { return t.LocalPosition(); }
void TwSetLocalPosition(Transform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 TwGetScale(const Transform& t) { return t.LocalScale(); }
void TwSetScale(Transform& t, Vector3 v) { t.SetLocalScale(v); }
void TwSetLocalEuler(Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }
// Rotation shakes work on unwrapped angles relative to the start, so a shake through 0 degrees
// does not jump by a full turn.
Vector3 TwGetLocalEulerSigned(const Transform& t) {
  Vector3 e = t.LocalEulerAngles();
  auto sign = [](float d) { return d > 180.0f ? d - 360.0f : d; };
  return {sign(e.x), sign(e.y), sign(e.z)};
}

Tween StartTween(Transform* t, std::unique_ptr<TweenTrack> track, float duration) {
  return Engine::Current().Tweens().Add(std::move(track), duration, t);
}

}  // namespace

Tween Transform::DOMove(Vector3 to, float duration, bool snapping) {
  return StartTween(this, std::make_unique<Vector3Track>(this, TwGetPosition, TwSetPosition, to, snapping, 7),
                    duration);
}
Tween Transform::DOMoveX(float to, float duration, bool snapping) {
  return StartTween(this,
                    std::make_unique<Vector3Track>(this, TwGetPosition, TwSetPosition, Vector3{to, 0, 0}, snapping, 1),
                    duration);
}
Tween Transform::DOLocalMove(Vector3 to, float duration, bool snapping) {
  return StartTween(this, std::make_unique<Vector3Track>(this, TwGetLocalPosition, TwSetLocalPosition, to, snapping, 7),
                    duration);
}
Tween Transform::DOLocalMoveX(float to, float duration, bool snapping) {
  return StartTween(
      this,
      std::make_unique<Vector3Track>(this, TwGetLocalPosition, TwSetLocalPosition, Vector3{to, 0, 0}, snapping, 1),
      duration);
}
Tween Transform::DOLocalMoveY(float to, float duration, bool snapping) {
  return StartTween(
      this,
      std::make_unique<Vector3Track>(this, TwGetLocalPosition, TwSetLocalPosition, Vector3{0, to, 0}, snapping, 2),
      duration);
}
Tween Transform::DOScale(float to, float duration) { return DOScale(Vector3{to, to, to}, duration); }
Tween Transform::DOScale(Vector3 to, float duration) {
  return StartTween(this, std::make_unique<Vector3Track>(this, TwGetScale, TwSetScale, to, false, 7), duration);
}
Tween Transform::DOShakePosition(float duration, float strength, int vibrato, float randomness, bool snapping,
                                 bool fadeOut) {
  return StartTween(
      this,
      std::make_unique<ShakeTrack>(this, TwGetLocalPosition, TwSetLocalPosition, Vector3{strength, strength, 0},
                                   duration, vibrato, randomness, snapping, fadeOut),
      duration);
}
Tween Transform::DOShakeRotation(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeRotation(duration, Vector3{0, 0, strength}, vibrato, randomness, fadeOut);
}
Tween Transform::DOShakeRotation(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return StartTween(this,
                    std::make_unique<ShakeTrack>(this, TwGetLocalEulerSigned, TwSetLocalEuler, strength, duration,
                                                 vibrato, randomness, false, fadeOut),
                    duration);
}
Tween Transform::DOShakeScale(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return StartTween(this,
                    std::make_unique<ShakeTrack>(this, TwGetScale, TwSetScale, Vector3{strength, strength, 0}, duration,
                                                 vibrato, randomness, false, fadeOut),
                    duration);
}
int Transform::DOKill(bool complete) { return DOTween::Kill(this, complete); }

namespace {
Vector3 TwGetAnchored(const Transform& t) {
  const Vector2 p = t.AsRect()->AnchoredPosition();
  return {p.x, p.y, 0};
}
void TwSetAnchored(Transform& t, Vector3 v) { t.AsRect()->SetAnchoredPosition({v.x, v.y}); }
}  // namespace

Tween RectTransform::DOAnchorPos(Vector2 to, float duration, bool snapping) {
  return StartTween(
      this, std::make_unique<Vector3Track>(this, TwGetAnchored, TwSetAnchored, Vector3{to.x, to.y, 0}, snapping, 3),
      duration);
}
