/*
 * Blends a value of type V between two ends and passes it to a setter. The overloads of TweenLerp,
 * TweenDistance and TweenOffset supply the arithmetic for each type, and ValueTween calls them.
 * Its Startup settles from, to and duration, on which every later Apply relies.
 */
#pragma once

#include <cmath>
#include <functional>

#include "platform/anim/tween_core.h"
#include "platform/core/math.h"

namespace plat::detail {

inline float TweenLerp(float a, float b, float e) { return a + (b - a) * e; }
inline int TweenLerp(int a, int b, float e) {
  // Computed in double and rounded, not cut off: from 0 to 10 at 0.27 gives 3.
  return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(e)));
}
template <int N>
glm::vec<N, float> TweenLerp(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float e) {
  return a + (b - a) * e;
}
inline Quat TweenLerp(const Quat& a, const Quat& b, float e) { return glm::slerp(a, b, e); }

inline float TweenDistance(float a, float b) { return std::fabs(b - a); }
inline float TweenDistance(int a, int b) { return static_cast<float>(std::abs(b - a)); }
template <int N>
float TweenDistance(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return glm::length(b - a);
}
inline float TweenDistance(const Quat& a, const Quat& b) {
  // The angle between the rotations in degrees, so a speed is in degrees per second. fabs treats q
  // and -q as the same rotation, and min keeps rounding from pushing acos out of range.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

inline float TweenOffset(float a, float b) { return a + b; }
inline int TweenOffset(int a, int b) { return a + b; }
template <int N>
glm::vec<N, float> TweenOffset(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return a + b;
}
// The order matters: b turns about the axes of a, the start rotation.
inline Quat TweenOffset(const Quat& a, const Quat& b) { return a * b; }

// A tween of a value reached through a getter and a setter. The start value is read when
// the tween starts (after its delay), unless it was given.
template <class V>
class ValueTween : public TweenCore {
 public:
  std::function<V()> getter;
  std::function<void(const V&)> setter;
  V from{};
  V to{};
  bool hasFrom = false;

 protected:
  void Startup() override {
    if (!hasFrom && getter) from = getter();
    // Must come before the distance below. From 2 by a relative 3, to becomes 5; the distance is
    // then 3, and a speed of 1.5 gives 2 seconds.
    if (relative) to = TweenOffset(from, to);
    if (speedBased) {
      const float speed = duration > 0.0f ? duration : 1.0f;
      duration = TweenDistance(from, to) / speed;
    }
  }
  void Apply(int, float e) override {
    if (!setter) return;
    // The ends are written exactly, without rounding from the blend. Values of e beyond them, as
    // from an overshooting ease, go through TweenLerp.
    if (e == 1.0f) {
      setter(to);
    } else if (e == 0.0f) {
      setter(from);
    } else {
      setter(TweenLerp(from, to, e));
    }
  }
};

}  // namespace plat::detail
