/*
 * Samples colour gradients and reads the value types of particle settings from JSON; the readers
 * throw on a wrong shape, and Gradient::Evaluate relies on the time order that its reader
 * enforces.
 */
#include "platform/anim/particle_modules.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/json_read.h"
#include "platform/scene/templates.h"

namespace plat {

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color(1.0f);
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  // First key later than t. The two checks above rule out both ends, so hi has a key before it.
  // With keys at 0, 0.5, 0.5 and 1, t = 0.5 picks the last as hi and yields the colour of the
  // second 0.5 key.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float x, const auto& k) { return x < k.first; });
  const auto& k1 = *hi;
  const auto& k0 = *(hi - 1);
  const float span = k1.first - k0.first;
  return glm::mix(k0.second, k1.second, span > 0.0f ? (t - k0.first) / span : 1.0f);
}

void ReadValue(const nlohmann::json& j, FloatRange& out) {
  if (j.is_number()) {
    out = FloatRange(RequireFloat(j));
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = FloatRange(RequireFloat(j[0]), RequireFloat(j[1]));
  } else {
    throw std::invalid_argument("expected a number or [min, max]");
  }
}

void ReadValue(const nlohmann::json& j, ColorRange& out) {
  // A list of exactly two is read as two colours; anything else goes to the reader for a single
  // colour.
  if (j.is_array() && j.size() == 2) {
    Color a, b;
    ReadValue(j[0], a);
    ReadValue(j[1], b);
    out = ColorRange(a, b);
    return;
  }
  Color c;
  ReadValue(j, c);
  out = ColorRange(c);
}

void ReadValue(const nlohmann::json& j, Gradient& out) {
  if (!j.is_array() || j.empty()) throw std::invalid_argument("expected [[time, colour], ...]");
  out.keys.clear();
  for (const auto& k : j) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
      throw std::invalid_argument("a gradient key is [time, colour]");
    }
    Color c;
    ReadValue(k[1], c);
    const float time = RequireFloat(k[0]);
    // Equal times pass, which allows a hard step between two colours.
    if (!out.keys.empty() && time < out.keys.back().first) {
      throw std::invalid_argument("gradient keys must be in time order");
    }
    out.keys.emplace_back(time, c);
  }
}

}  // namespace plat
