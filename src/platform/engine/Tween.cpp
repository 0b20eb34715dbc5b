// The tween runner (records, the per-frame step with delays, loops and completion) and the value
// tweens that are not tied to one kind of component.
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

struct TweenRunner::Record {
  uint32_t generation = 1;  // bumped when the tween ends; stale Tween handles read dead
  bool active = false;
  std::unique_ptr<TweenTrack> track;
  HandleBase target;  // the tween dies with it when bound
  bool bound = false;
  float duration = 0;  // seconds of one cycle
  float delay = 0;     // seconds before the first cycle
  double waited = 0;   // seconds of delay spent
  double elapsed = 0;  // seconds into the current cycle
  Ease ease = Ease::Unset;
  int loops = 1;  // cycles in all; -1 for ever
  LoopType loopType = LoopType::Restart;
  int cycle = 0;  // cycles completed
  bool unscaled = false;
  double step = 0;           // seconds between moves of the value; 0 moves it every frame
  int64_t appliedStep = -1;  // the step of the cycle last applied, with step > 0
  int appliedCycle = -1;
  bool begun = false;        // the delay is over and Begin ran
  int64_t createdFrame = 0;  // a tween starts moving in the frame after the one that made it
  std::function<void()> onComplete;
};

namespace {
TweenRunner* CurrentRunner() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? &engine->Tweens() : nullptr;
}

// Progress of the cycle at fraction u, running backwards on the odd cycles of a yoyo.
void ApplyAt(TweenRunner::Record& r, double u) {
  const bool forward = r.loopType == LoopType::Restart || r.cycle % 2 == 0;
  float linear = static_cast<float>(std::clamp(u, 0.0, 1.0));
  if (!forward) linear = 1 - linear;
  const float eased = r.track->UsesEase() ? Evaluate(r.ease, linear) : linear;
  r.track->Apply(eased, linear);
}
}  // namespace

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

Tween TweenRunner::Add(std::unique_ptr<TweenTrack> track, float duration, const Object* target) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(records.size());
    records.push_back(std::make_unique<Record>());
  }
  Record& r = *records[slot];
  const uint32_t generation = r.generation;
  r = Record{};
  r.generation = generation;
  r.active = true;
  r.track = std::move(track);
  r.duration = std::max(0.0f, duration);
  r.createdFrame = Time::frameCount;
  if (target != nullptr) {
    r.target = Handle<Object>(const_cast<Object*>(target));
    r.bound = true;
  }
  live.push_back(slot);
  return Tween(slot, generation);
}

TweenRunner::Record* TweenRunner::Find(const Tween& tween) const {
  if (tween.index >= records.size()) return nullptr;
  Record* r = records[tween.index].get();
  return r->active && r->generation == tween.generation ? r : nullptr;
}

void TweenRunner::Finish(Record& r, bool complete) {
  if (!r.active) return;
  if (complete) {
    if (!r.begun) {
      r.begun = true;
      r.track->Begin();
    }
    if (r.loops > 0) r.cycle = r.loops - 1;
    ApplyAt(r, 1.0);
  }
  r.active = false;
  ++r.generation;
  std::function<void()> done = complete ? std::move(r.onComplete) : std::function<void()>{};
  if (!updating) {
    r.track.reset();
    r.onComplete = nullptr;
  }
  if (done) done();
}

void TweenRunner::Update(double scaledDelta, double realDelta, int64_t frame) {
  updating = true;
  const size_t count = live.size();
  for (size_t i = 0; i < count; ++i) {
    Record& r = *records[live[i]];
    if (!r.active) continue;
    if (r.bound && r.target.GetObject() == nullptr) {
      Finish(r, false);  // its target is gone: the tween dies quietly
      continue;
    }
    if (r.createdFrame >= frame) continue;
    double dt = r.unscaled ? realDelta : scaledDelta;
    if (!r.begun) {
      r.waited += dt;
      if (r.waited + TimeEpsilon < r.delay) continue;
      dt = r.waited - r.delay;  // what the frame had left after the delay
      r.begun = true;
      r.track->Begin();
      if (!r.active) continue;
    }
    r.elapsed += dt;
    bool finished = false;
    if (r.duration <= 0) {
      // A zero-length cycle completes in one step; endless ones take one cycle per frame.
      if (r.loops < 0) {
        ++r.cycle;
      } else {
        finished = true;
      }
    } else {
      while (r.elapsed + TimeEpsilon >= r.duration) {
        if (r.loops >= 0 && r.cycle + 1 >= r.loops) {
          finished = true;
          break;
        }
        r.elapsed = std::max(0.0, r.elapsed - r.duration);
        ++r.cycle;
      }
    }
    if (finished) {
      Finish(r, true);  // sets the end value of the last cycle, then runs the completion callback
      continue;
    }
    double at = r.elapsed;
    if (r.step > 0) {
      // The step this frame reaches into: the first frame already moves (a tween that starts is
      // seen at once), and each step's value shows until the frame past it.
      const auto stepIndex = static_cast<int64_t>(std::ceil((r.elapsed - TimeEpsilon) / r.step));
      if (stepIndex == r.appliedStep && r.cycle == r.appliedCycle) continue;  // the value stays
      r.appliedStep = stepIndex;
      r.appliedCycle = r.cycle;
      at = std::min(static_cast<double>(stepIndex) * r.step, static_cast<double>(r.duration));
    }
    ApplyAt(r, r.duration > 0 ? at / r.duration : 1.0);
  }
  updating = false;
  // Release what ended during the pass (callbacks may have been running inside these records).
  std::vector<uint32_t> keep;
  keep.reserve(live.size());
  for (uint32_t slot : live) {
    Record& r = *records[slot];
    if (r.active) {
      keep.push_back(slot);
    } else {
      r.track.reset();
      r.onComplete = nullptr;
      freeSlots.push_back(slot);
    }
  }
  live.swap(keep);
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  HandleBase wanted = Handle<Object>(const_cast<Object*>(target));
  int killed = 0;
  const std::vector<uint32_t> slots = live;
  for (uint32_t slot : slots) {
    Record& r = *records[slot];
    if (r.active && r.bound && r.target.SameAs(wanted)) {
      Finish(r, complete);
      ++killed;
    }
  }
  if (!updating)
    std::erase_if(live, [&](uint32_t slot) {
      if (records[slot]->active) return false;
      freeSlots.push_back(slot);
      return true;
    });
  return killed;
}

void TweenRunner::Clear() {
  for (auto& r : records) {
    r->active = false;
    r->track.reset();
    r->onComplete = nullptr;
  }
  records.clear();
  freeSlots.clear();
  live.clear();
}

bool TweenRunner::NeedsEveryFrame() const {
  for (uint32_t slot : live) {
    const Record& r = *records[slot];
    if (r.active && (r.step <= 0 || !r.begun || r.appliedStep < 0)) return true;
  }
  return false;
}

double TweenRunner::SecondsToNextStep(double limit) const {
  // Just past the step's edge, so that the frame woken for it finds the step begun.
  constexpr double Late = 0.001;
  double soonest = limit;
  for (uint32_t slot : live) {
    const Record& r = *records[slot];
    if (!r.active || r.step <= 0 || !r.begun || r.appliedStep < 0) continue;
    // The value of step s shows while the cycle's time is at most s steps; the next one (or the
    // end) is due once it passes that.
    const double due = std::min(static_cast<double>(r.appliedStep) * r.step, static_cast<double>(r.duration));
    const double ahead = std::max(0.0, due - r.elapsed) + Late;
    const double real = r.unscaled ? ahead : Time::RealSecondsUntil(Time::time + ahead);
    soonest = std::min(soonest, real);
  }
  return soonest;
}

int TweenRunner::ActiveCount() const {
  int n = 0;
  for (uint32_t slot : live) n += records[slot]->active ? 1 : 0;
  return n;
}

// ---- the Tween handle -----------------------------------------------------------------------

namespace {
TweenRunner::Record* Resolve(const Tween& t) {
  TweenRunner* runner = CurrentRunner();
  return runner != nullptr ? runner->Find(t) : nullptr;
}
}  // namespace

Tween& Tween::SetDelay(float seconds) {
  if (auto* r = Resolve(*this); r != nullptr && !r->begun) r->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (auto* r = Resolve(*this)) r->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = Resolve(*this)) {
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto* r = Resolve(*this)) r->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetFrameRate(float framesPerSecond) {
  if (auto* r = Resolve(*this)) r->step = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
  if (auto* r = Resolve(*this)) r->onComplete = std::move(action);
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (auto* r = Resolve(*this)) {
    r->target = Handle<Object>(const_cast<Object*>(target));
    r->bound = target != nullptr;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  TweenRunner* runner = CurrentRunner();
  if (runner == nullptr) return;
  if (auto* r = runner->Find(*this)) runner->Finish(*r, complete);
}

bool Tween::IsActive() const { return Resolve(*this) != nullptr; }
bool Tween::IsPlaying() const {
  auto* r = Resolve(*this);
  return r != nullptr && r->begun;
}

// ---- value tweens ---------------------------------------------------------------------------

namespace {
float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
Vector3 LerpValue(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Color LerpValue(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// From the getter's value at the start to endValue.
template <class T>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(std::function<T()> get_, std::function<void(T)> set_, T end_)
      : get(std::move(get_)), set(std::move(set_)), end(end_) {}
  void Begin() override {
    if (get) from = get();
  }
  void Apply(float eased, float) override {
    if (set) set(LerpValue(from, end, eased));
  }

 private:
  std::function<T()> get;
  std::function<void(T)> set;
  T from{};
  T end;
};

class CallTrack final : public TweenTrack {
 public:
  void Apply(float, float) override {}
};

template <class T>
Tween StartValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  TweenRunner* runner = CurrentRunner();
  if (runner == nullptr) return {};
  return runner->Add(std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), endValue), duration,
                     nullptr);
}
}  // namespace

Tween DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  return StartValue<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween DOTween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration) {
  return StartValue<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween DOTween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
  return StartValue<Color>(std::move(getter), std::move(setter), endValue, duration);
}

int DOTween::Kill(const Object* target, bool complete) {
  TweenRunner* runner = CurrentRunner();
  return runner != nullptr ? runner->KillTarget(target, complete) : 0;
}

int DOTween::TotalPlayingTweens() {
  TweenRunner* runner = CurrentRunner();
  return runner != nullptr ? runner->ActiveCount() : 0;
}

Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  return StartValue<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween DOVirtual::DelayedCall(float delay, std::function<void()> action) {
  TweenRunner* runner = CurrentRunner();
  if (runner == nullptr) return {};
  Tween t = runner->Add(std::make_unique<CallTrack>(), 0, nullptr);
  t.SetDelay(delay).OnComplete(std::move(action));
  return t;
}

Tween DOFade(Component* target, float endAlpha, float duration) {
  auto* colored = dynamic_cast<IColorTweenable*>(target);
  if (colored == nullptr) {
    Debug::LogError("DOFade: the target has no colour to fade");
    return {};
  }
  TweenRunner* runner = CurrentRunner();
  if (runner == nullptr) return {};
  auto track = std::make_unique<ValueTrack<float>>(
      [colored] { return colored->TweenColor().a; },
      [colored](float a) { colored->SetTweenColor(colored->TweenColor().WithAlpha(a)); }, endAlpha);
  return runner->Add(std::move(track), duration, target);
}

Tween DOColor(Component* target, Color endValue, float duration) {
  auto* colored = dynamic_cast<IColorTweenable*>(target);
  if (colored == nullptr) {
    Debug::LogError("DOColor: the target has no colour to tween");
    return {};
  }
  TweenRunner* runner = CurrentRunner();
  if (runner == nullptr) return {};
  auto track = std::make_unique<ValueTrack<Color>>([colored] { return colored->TweenColor(); },
                                                   [colored](Color c) { colored->SetTweenColor(c); }, endValue);
  return runner->Add(std::move(track), duration, target);
}
