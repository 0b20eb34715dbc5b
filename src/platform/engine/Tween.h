// Tweens: a value driven from its start to an end over a duration, with delay, easing, loops,
// scaled or real time and a completion callback. A tween bound to a target dies with it.
// Game code makes them with the DO... calls (Transform, SpriteRenderer, DOFade, DOTween::To,
// DOVirtual::Float) and tunes the answer fluently:
//   transform->DOScale(1.2f, 0.15f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Vector.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"

class Object;
class Component;

enum class LoopType {
  Restart,  // every cycle runs from the start value to the end value
  Yoyo,     // cycles alternate forwards and backwards
};

// Anything with a tint that fades: sprite renderers, UI images and labels implement it.
class IColorTweenable {
 public:
  virtual Color TweenColor() const = 0;
  virtual void SetTweenColor(Color value) = 0;

 protected:
  ~IColorTweenable() = default;
};

// What a tween drives. Begin runs once, when the delay is over (start values are read then);
// Apply gets the eased progress (0..1, overshooting for back/elastic eases) and the raw one.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  virtual void Begin() {}
  virtual void Apply(float eased, float linear) = 0;
  virtual bool UsesEase() const { return true; }  // shakes follow their own envelope
};

// A reference to one tween; every call on a tween that has ended or been killed does nothing.
// Copy it freely; it never keeps the tween alive.
class Tween {
 public:
  Tween() = default;

  Tween& SetDelay(float seconds);  // wait before starting, seconds (the tween's clock), default 0
  Tween& SetEase(Ease ease);       // default OutQuad
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // cycles; -1 repeats for ever; default 1
  Tween& SetUpdate(bool unscaledTime);  // true: runs on real time (ignores time scale); default false
  // Moves the value only `framesPerSecond` times a second of the tween's clock (the frames in
  // between leave it, so nothing is drawn again, and the loop may sleep until its next step); 0
  // (the default) moves it every frame.
  Tween& SetFrameRate(float framesPerSecond);
  Tween& OnComplete(std::function<void()> action);  // after the last cycle (never for endless loops)
  Tween& SetTarget(const Object* target);           // dies with this object (the DO calls set it)

  // Stops the tween where it is; with complete true it first jumps to the end and completes.
  void Kill(bool complete = false);
  // Jumps to the end value of the last cycle and runs the completion callback.
  void Complete() { Kill(true); }
  bool IsActive() const;   // not yet ended or killed
  bool IsPlaying() const;  // active and past its delay

 private:
  friend class TweenRunner;
  Tween(uint32_t index_, uint32_t generation_) : index(index_), generation(generation_) {}
  uint32_t index = 0xFFFFFFFFu;
  uint32_t generation = 0;
};

// Owns every running tween of an engine and advances them in the engine's tween phase.
class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Starts a tween over `duration` seconds driving `track`, bound to `target` when not null.
  Tween Add(std::unique_ptr<TweenTrack> track, float duration, const Object* target);
  // Advances every tween by the frame's scaled and real time.
  void Update(double scaledDelta, double realDelta, int64_t frame);
  // Kills every tween bound to target (completing them first when complete is true); answers how many.
  int KillTarget(const Object* target, bool complete);
  void Clear();
  int ActiveCount() const;
  // A tween that moves its value every frame (or has not begun) needs every frame; one that
  // moves in steps (SetFrameRate) needs only the frame of its next step.
  bool NeedsEveryFrame() const;
  // Real seconds until the earliest next step of a stepped tween, at most limit; a tween on
  // stopped game time waits for no time.
  double SecondsToNextStep(double limit) const;

  struct Record;
  Record* Find(const Tween& tween) const;
  void Finish(Record& record, bool complete);

 private:
  std::vector<std::unique_ptr<Record>> records;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> live;  // slots of active tweens, in creation order
  bool updating = false;
};

// Value tweens, as the game writes them.
struct DOTween {
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  // Kills every tween bound to target; answers how many.
  static int Kill(const Object* target, bool complete = false);
  static int TotalPlayingTweens();
};

struct DOVirtual {
  // Calls onValue with a value running from `from` to `to` over `duration` seconds.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
  // Calls action once after `delay` seconds (scaled unless SetUpdate(true)).
  static Tween DelayedCall(float delay, std::function<void()> action);
};

// Fades the alpha of a colour-tweenable component (a sprite renderer, a UI image or label) to
// endAlpha over duration seconds; killed with the component. A component without a colour logs
// one error and answers a dead tween.
Tween DOFade(Component* target, float endAlpha, float duration);
// Tweens the whole colour.
Tween DOColor(Component* target, Color endValue, float duration);
