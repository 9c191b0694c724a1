#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

// How the built-in player plays: `perfect` aims for the best result in every step, `sloppy`
// plays like a new player and makes a new player's mistakes now and then.
enum class AutoplaySkill { Perfect, Sloppy };

// "perfect" or "sloppy"; none for any other text.
std::optional<AutoplaySkill> ParseAutoplaySkill(const std::string& text);
const char* ToString(AutoplaySkill skill);

// The player's hand and judgement: reaction times and the mistakes a skill makes, drawn from
// one seeded source so that a run with the same seed repeats exactly.
class Habits {
 public:
  Habits(AutoplaySkill skill, uint64_t seed);

  AutoplaySkill skill() const { return skill_; }
  bool perfect() const { return skill_ == AutoplaySkill::Perfect; }

  // Seconds from seeing something to acting on it.
  float Reaction();
  // Seconds a finger stays down for a tap.
  float TapHold();
  // True with probability p (0..1).
  bool Chance(float p);
  // A whole number in [lo, hi].
  int Between(int lo, int hi);
  // A fraction in [lo, hi).
  float Uniform(float lo, float hi);

  // The mistakes of a sloppy player; a perfect one makes none.
  bool PicksWrongPerfume() { return Sloppy(0.15f); }
  bool PicksWrongMaterial() { return Sloppy(0.3f); }
  bool PicksWrongFragrance() { return Sloppy(0.3f); }
  bool PoursPastMark() { return Sloppy(0.35f); }
  bool AddsTooMuchWater() { return Sloppy(0.4f); }
  bool PicksWrongBottle() { return Sloppy(0.25f); }
  bool TapsQteLate() { return Sloppy(0.35f); }
  bool SendsVipAway() { return Sloppy(0.5f); }

 private:
  bool Sloppy(float p) { return !perfect() && Chance(p); }

  AutoplaySkill skill_;
  std::mt19937_64 rng_;
};
