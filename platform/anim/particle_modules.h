#pragma once

#include <nlohmann/json_fwd.hpp>
#include <random>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/core/math.h"

namespace plat {

// The draws of one particle system: a generator of one word, since effects are pooled by the
// hundred and each system keeps its own.
using ParticleRng = std::minstd_rand;

// A number picked between two bounds for each new particle. JSON: 2 or [1, 3].
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT: a plain number is a fixed range
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick(ParticleRng& rng) const {
    return min == max ? min : std::uniform_real_distribution<float>(min, max)(rng);
  }
};

// A colour picked between two colours for each new particle. JSON: "#RRGGBB[AA]", [r, g, b,
// a], or a list of two colours.
struct ColorRange {
  Color a{1.0f};
  Color b{1.0f};
  ColorRange() = default;
  ColorRange(const Color& c) : a(c), b(c) {}  // NOLINT: one colour is a fixed range
  ColorRange(const Color& lo, const Color& hi) : a(lo), b(hi) {}
  Color Pick(ParticleRng& rng) const {
    if (a == b) return a;
    return glm::mix(a, b, std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
  }
};

// Colour keys over a particle's life (0..1), multiplied with its start colour.
// JSON: [[0, "#FFFFFFFF"], [1, "#FFFFFF00"]].
struct Gradient {
  std::vector<std::pair<float, Color>> keys;
  Color Evaluate(float t) const;
};

enum class ParticleShape { Point, Sphere, Cone, Box };

struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
  int cycles = 1;
  float interval = 0.01f;
};

// A plane particles bounce on, in world space.
struct ParticlePlane {
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
};

void ReadValue(const nlohmann::json& j, FloatRange& out);
void ReadValue(const nlohmann::json& j, ColorRange& out);
void ReadValue(const nlohmann::json& j, Gradient& out);

}  // namespace plat
