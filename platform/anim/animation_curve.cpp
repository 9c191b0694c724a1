/*
 * Builds curves from two points or from JSON, and evaluates them with cubic Hermite segments.
 * Tangents are slopes, value per unit of time, and are settled while building, so evaluation only
 * finds the two keys around a time and blends them. That search needs the keys in time order,
 * which FromJson enforces.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/json_read.h"

namespace plat {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With both tangents equal to the slope between the keys, the cubic becomes a straight line.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& input) {
  const nlohmann::json& list = input.is_object() && input.contains("keys") ? input["keys"] : input;
  if (!list.is_array() || list.empty()) throw std::invalid_argument("a curve needs a list of keys");
  std::vector<Key> keys;
  std::vector<bool> hasTangents;
  for (const auto& k : list) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
      throw std::invalid_argument("a curve key is [time, value] or [time, value, in, out]");
    }
    for (const auto& n : k) {
      if (!ReadFloat(n)) throw std::invalid_argument("curve keys hold numbers");
    }
    Key key{RequireFloat(k[0]), RequireFloat(k[1])};
    if (k.size() == 4) {
      key.inTangent = RequireFloat(k[2]);
      key.outTangent = RequireFloat(k[3]);
    }
    if (!keys.empty() && key.time < keys.back().time) {
      throw std::invalid_argument("curve keys must be in time order");
    }
    keys.push_back(key);
    hasTangents.push_back(k.size() == 4);
  }
  // A second pass, because a slope needs the following key too. For keys (0, 0), (1, 2), (2, 2)
  // the middle one gets (2 - 0) / 2 = 1, and the first, with no key before it, gets 2.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (hasTangents[i]) continue;
    const Key& a = keys[i == 0 ? 0 : i - 1];
    const Key& b = keys[i + 1 < keys.size() ? i + 1 : i];
    const float span = b.time - a.time;
    const float slope = span > 0.0f ? (b.value - a.value) / span : 0.0f;
    keys[i].inTangent = keys[i].outTangent = slope;
  }
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two returns above leave a time strictly between the first and last key, so both hi and hi
  // - 1 are real keys.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  const Key& k1 = *hi;
  const Key& k0 = *(hi - 1);
  const float span = k1.time - k0.time;
  // An infinite tangent on either side holds the earlier value until the next key.
  if (span <= 0.0f || !std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) {
    return k0.value;
  }
  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are scaled by span because s runs from 0 to 1 over the segment. With flat tangents
  // from 0 to 10, s = 0.25 gives h01 = 0.15625 and a result of 1.5625.
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace plat
