// Easing curves for tweens: each maps the elapsed fraction 0..1 to the eased progress 0..1
// (the back and elastic curves overshoot on the way).
#pragma once

enum class Ease {
  Unset,  // the library default (OutQuad)
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;  // what a tween uses unless SetEase says otherwise

// The eased progress at elapsed fraction t (0..1). The back curves use the usual overshoot 1.70158.
float Evaluate(Ease ease, float t);
