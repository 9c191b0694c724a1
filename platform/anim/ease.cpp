/*
 * Turns a normalised time into an eased one and converts between easing curves and their names.
 * Out-of-range times are settled first, then a switch sends the rest to glm's formulas or to the
 * local bounce and elastic ones. The In forms of those two are their Out forms run backwards and
 * flipped. One table serves both name lookups.
 */
#include "platform/anim/ease.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/easing.hpp>
#include <iterator>

namespace plat {
namespace {

struct EaseEntry {
  Ease ease;
  const char* name;
};

// A new ease needs a row here as well as a case in Evaluate. Without the row, ParseEase rejects it
// and EaseName reports "Linear".
constexpr EaseEntry kNames[] = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
};

// Penner's bounce: bounces that peak at 0.75, 0.9375 and 0.984375 of the way.
float BounceOut(float t) {
  // n is d squared, so the first arc reaches 1 at t = 1/d. The later arcs are the same parabola,
  // centred and lifted: t = 0.5 becomes about -0.04545, giving 0.015625 + 0.75 = 0.765625.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Penner's elastic with a period of 0.3 of the duration and no extra amplitude.
float ElasticOut(float t) {
  constexpr float period = 0.3f;
  constexpr float twoPi = 6.28318530718f;
  // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0. It reaches
  // about 1.354 at t = 0.15 and would still be about 1.0005 at t = 1, so the exact end comes from
  // Evaluate's own check.
  return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * twoPi / period) + 1.0f;
}

}  // namespace

// The first test is negated so that NaN also gives 0.
float Evaluate(Ease ease, float t) {
  // The end points are exact, so a finished tween lands on its end value to the bit.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return glm::sineEaseIn(t);
    case Ease::OutSine:
      return glm::sineEaseOut(t);
    case Ease::InOutSine:
      return glm::sineEaseInOut(t);
    case Ease::InQuad:
      return glm::quadraticEaseIn(t);
    case Ease::OutQuad:
      return glm::quadraticEaseOut(t);
    case Ease::InOutQuad:
      return glm::quadraticEaseInOut(t);
    case Ease::InCubic:
      return glm::cubicEaseIn(t);
    case Ease::OutCubic:
      return glm::cubicEaseOut(t);
    case Ease::InOutCubic:
      return glm::cubicEaseInOut(t);
    case Ease::InQuart:
      return glm::quarticEaseIn(t);
    case Ease::OutQuart:
      return glm::quarticEaseOut(t);
    case Ease::InOutQuart:
      return glm::quarticEaseInOut(t);
    case Ease::InExpo:
      return glm::exponentialEaseIn(t);
    case Ease::OutExpo:
      return glm::exponentialEaseOut(t);
    case Ease::InOutExpo:
      return glm::exponentialEaseInOut(t);
    case Ease::InBack:
      return glm::backEaseIn(t);
    case Ease::OutBack:
      return glm::backEaseOut(t);
    case Ease::InOutBack:
      return glm::backEaseInOut(t);
    case Ease::InElastic:
      return 1.0f - ElasticOut(1.0f - t);
    case Ease::OutElastic:
      return ElasticOut(t);
    case Ease::InBounce:
      return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce:
      return BounceOut(t);
    case Ease::InOutBounce:
      // Each half runs at double speed and half height: t = 0.25 gives 0.5 * (1 - 0.765625), about
      // 0.117, and t = 0.75 gives about 0.883.
      return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t))
                      : 0.5f * BounceOut(2.0f * t - 1.0f) + 0.5f;
  }
  return t;
}

// The match is exact, case included, and out keeps its value when the name is unknown.
bool ParseEase(std::string_view name, Ease& out) {
  auto it = std::find_if(std::begin(kNames), std::end(kNames),
                         [&](const EaseEntry& e) { return name == e.name; });
  if (it == std::end(kNames)) return false;
  out = it->ease;
  return true;
}

const char* EaseName(Ease ease) {
  for (const auto& e : kNames) {
    if (e.ease == ease) return e.name;
  }
  return "Linear";
}

}  // namespace plat
