#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace plat {

// An authored function of time: keyframes joined by cubic Hermite segments, held flat
// before the first key and after the last. An infinite tangent makes a step.
class AnimationCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends: slow out of the first key and into the last.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // JSON: a list of keys, each [time, value] or [time, value, inTangent, outTangent], or
  // {"keys": [...]}. A key without tangents gets the slope through its neighbours (one-sided
  // at the ends), so two plain keys make a straight line. Throws std::invalid_argument.
  static AnimationCurve FromJson(const nlohmann::json& j);

  float Evaluate(float time) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<Key>& keys() const { return keys_; }
  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time - keys_.front().time; }

 private:
  std::vector<Key> keys_;  // sorted by time
};

}  // namespace plat
