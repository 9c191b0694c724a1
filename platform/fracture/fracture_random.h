#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/math.h"

namespace plat {

// A small seeded source (splitmix64) that gives the same numbers on every platform, so a seed
// always cuts the same pieces.
class FractureRandom {
 public:
  explicit FractureRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // A direction spread evenly over the sphere.
  Vec3 Direction() {
    for (;;) {
      const Vec3 p(Range(-1, 1), Range(-1, 1), Range(-1, 1));
      const float len2 = glm::dot(p, p);
      if (len2 > 1e-4f && len2 <= 1.0f) return p / std::sqrt(len2);
    }
  }

  // The seed of the k-th piece cut from a piece with this seed.
  static uint64_t ChildSeed(uint64_t seed, int k) {
    FractureRandom r(seed ^ (0xD1B54A32D192ED03ull * static_cast<uint64_t>(k + 1)));
    return r.Next();
  }

 private:
  uint64_t state_;
};

}  // namespace plat
