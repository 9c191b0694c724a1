/*
 * Maps skill names to values and back, and draws delays, choices and chances from one generator,
 * so an added or reordered draw changes the later ones for the same seed.
 */
#include "core/autoplay/autoplay_skill.h"

std::optional<AutoplaySkill> ParseAutoplaySkill(const std::string& text) {
  if (text == "perfect") return AutoplaySkill::Perfect;
  if (text == "sloppy") return AutoplaySkill::Sloppy;
  return std::nullopt;
}

const char* ToString(AutoplaySkill skill) {
  return skill == AutoplaySkill::Perfect ? "perfect" : "sloppy";
}

Habits::Habits(AutoplaySkill skill, uint64_t seed) : skill_(skill), rng_(seed) {}

float Habits::Reaction() { return perfect() ? Uniform(0.25f, 0.4f) : Uniform(0.35f, 0.9f); }

float Habits::TapHold() { return Uniform(0.06f, 0.12f); }

bool Habits::Chance(float p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < p; }

// Needs lo <= hi: callers picking an index rule out an empty list first, since its size minus one
// would pass hi as -1.
int Habits::Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

float Habits::Uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}
