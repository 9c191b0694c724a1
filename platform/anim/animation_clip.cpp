/*
 * Turns a clip's JSON into curves and events, and reads a curve's values at a given time. Reading
 * is strict: the first fault found throws std::invalid_argument, with the clip and curve in its
 * text once they are known, so a half-read clip is not returned. A curve's values lie flat in one
 * list, where key k owns the `size` floats starting at k * size. Evaluation relies on what reading
 * has enforced, namely times in order and equally wide keys, and doesn't check it again.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/json_read.h"

namespace plat {
namespace {

using nlohmann::json;

[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }

// An optional member, checked for its kind: the fallback when absent.
std::string TextOr(const json& j, const char* key, std::string fallback, const std::string& where) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_string()) Bad(where + ": \"" + key + "\" must be a text");
  return it->get<std::string>();
}

float FloatOr(const json& j, const char* key, float fallback, const std::string& where) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  const auto v = ReadFloat(*it);
  if (!v) Bad(where + ": \"" + key + "\" must be a number");
  return *v;
}

int IntOr(const json& j, const char* key, int fallback, const std::string& where) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  const auto v = ReadInt(*it);
  if (!v) Bad(where + ": \"" + key + "\" must be a whole number");
  return *v;
}

// Colour and vector letters share the same indices; -1 means no such channel, which ReadCurve
// turns into an error.
int ChannelOf(char c) {
  switch (c) {
    case 'x':
    case 'r':
      return 0;
    case 'y':
    case 'g':
      return 1;
    case 'z':
    case 'b':
      return 2;
    case 'w':
    case 'a':
      return 3;
    default:
      return -1;
  }
}

float FiniteKey(const json& v, const std::string& where) {
  const auto f = ReadFloat(v);
  if (!f) Bad(where + ": key values are numbers a float can hold");
  return *f;
}

// Appends one key's floats to out. A size of 0 means no key has been read yet, so the first key
// sets the width: after [1, 1, 1] the size is 3, and a later plain 0.5 is refused.
void ReadKeyValue(const json& v, std::vector<float>& out, int& size, const std::string& where) {
  int n = 0;
  if (v.is_number()) {
    out.push_back(FiniteKey(v, where));
    n = 1;
  } else if (v.is_boolean()) {
    // Lets an on/off property such as "active" be keyed with true and false while the values stay
    // floats.
    out.push_back(v.get<bool>() ? 1.0f : 0.0f);
    n = 1;
  } else if (v.is_array() && !v.empty() && v.size() <= 4) {
    for (const auto& x : v) {
      if (!x.is_number()) Bad(where + ": key values are numbers");
      out.push_back(FiniteKey(x, where));
    }
    n = static_cast<int>(v.size());
  } else {
    Bad(where + ": a key value is a number or a list of up to 4 numbers");
  }
  if (size == 0) size = n;
  if (n != size) Bad(where + ": every key needs " + std::to_string(size) + " numbers");
}

ClipCurve ReadCurve(const json& j, const std::string& where) {
  if (!j.is_object()) Bad(where + ": a curve is an object");
  ClipCurve c;
  c.path = TextOr(j, "path", "", where);
  c.type = TextOr(j, "type", "", where);
  std::string property = TextOr(j, "property", "", where);
  if (property.empty()) Bad(where + ": a curve needs a \"property\"");
  // Splits off a one-letter channel: "localPosition.y" becomes "localPosition" with channel 1. The
  // length test keeps at least one character in front of the dot.
  if (property.size() > 2 && property[property.size() - 2] == '.') {
    c.channel = ChannelOf(property.back());
    if (c.channel < 0) Bad(where + ": unknown channel in \"" + property + "\"");
    property.resize(property.size() - 2);
  }
  c.property = property;
  if (j.contains("ease")) {
    const std::string e = TextOr(j, "ease", "", where);
    if (!ParseEase(e, c.ease)) Bad(where + ": unknown ease \"" + e + "\"");
  }
  const std::string interpolation = TextOr(j, "interpolation", "linear", where);
  if (interpolation != "linear" && interpolation != "step") {
    Bad(where + ": interpolation is \"linear\" or \"step\"");
  }
  // isActiveFlag looks at the property, so this has to come after the property is stored without
  // its suffix.
  c.step = interpolation == "step" || c.isActiveFlag();
  const json* keys = j.contains("keys") ? &j["keys"] : nullptr;
  if (!keys || !keys->is_array() || keys->empty()) Bad(where + ": a curve needs \"keys\"");
  // The member starts at 1, which would force single numbers; 0 leaves the width to the first key.
  c.size = 0;
  for (const auto& k : *keys) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
      Bad(where + ": a key is [time, value]");
    }
    const float t = FiniteKey(k[0], where);
    // Equal times are allowed and make a jump: from that time on the later of the two keys counts.
    if (!c.times.empty() && t < c.times.back()) Bad(where + ": keys must be in time order");
    c.times.push_back(t);
    ReadKeyValue(k[1], c.values, c.size, where);
  }
  if (c.channel >= 0 && c.size != 1) Bad(where + ": a single channel takes one number a key");
  // Unknown fields are refused because a misspelt optional one would otherwise quietly fall back
  // to its default.
  for (const auto& [key, value] : j.items()) {
    static const char* known[] = {"path", "type", "property", "ease", "interpolation", "keys"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
      Bad(where + ": unknown field \"" + key + "\"");
    }
  }
  return c;
}

AnimationEvent ReadEvent(const json& j, const std::string& where) {
  if (!j.is_object() || !j.contains("time") || !j.contains("function")) {
    Bad(where + ": an event is {\"time\": t, \"function\": name}");
  }
  AnimationEvent e;
  e.time = FloatOr(j, "time", 0.0f, where);
  e.functionName = TextOr(j, "function", "", where);
  e.stringParameter = TextOr(j, "string", "", where);
  e.floatParameter = FloatOr(j, "float", 0.0f, where);
  e.intParameter = IntOr(j, "int", 0, where);
  return e;
}

}  // namespace

void ClipCurve::Evaluate(float t, float* out) const {
  const size_t n = times.size();
  if (n == 0) return;
  // k1 is the first key later than t, so the key before it is the last one at or before t.
  size_t k1 = std::upper_bound(times.begin(), times.end(), t) - times.begin();
  // No blending before the first key, at or after the last, or in a step curve: one key's values
  // are copied as they are.
  if (k1 == 0 || k1 == n || step) {
    const size_t k = k1 == 0 ? 0 : k1 - 1;
    std::copy_n(values.begin() + k * size, size, out);
    return;
  }
  const size_t k0 = k1 - 1;
  const float span = times[k1] - times[k0];
  // Linear keys 10 at time 0 and 20 at time 2, read at 0.5, give a fraction of 0.25 and so 12.5.
  // The plat:: is needed because the member function of the same name hides the ease one.
  const float e = span > 0.0f ? plat::Evaluate(ease, (t - times[k0]) / span) : 1.0f;
  for (int i = 0; i < size; ++i) {
    const float a = values[k0 * size + i];
    const float b = values[k1 * size + i];
    // The factor isn't clamped here, so an ease that runs past 1 carries the value beyond the
    // later key.
    out[i] = a + (b - a) * e;
  }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j,
                                                       std::string_view defaultName) {
  if (!j.is_object()) Bad("a clip is an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = TextOr(j, "name", std::string(defaultName), "a clip");
  const std::string where = "clip \"" + clip->name + "\"";
  float last = 0.0f;
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) Bad(where + ": \"curves\" is a list");
    for (size_t i = 0; i < j["curves"].size(); ++i) {
      clip->curves.push_back(ReadCurve(j["curves"][i], where + ", curve " + std::to_string(i)));
      // Taking back() is sound because ReadCurve refuses a curve without keys.
      last = std::max(last, clip->curves.back().times.back());
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) Bad(where + ": \"events\" is a list");
    for (const auto& e : j["events"]) {
      clip->events.push_back(ReadEvent(e, where));
      last = std::max(last, clip->events.back().time);
    }
    // Events may be written in any order; the stable sort keeps those at the same time in the
    // order they were listed.
    std::stable_sort(
        clip->events.begin(), clip->events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // Read after curves and events, since `last` is the fallback: a last key at 0.3 and an event at
  // 0.5 give 0.5. A given length wins, even if it is shorter.
  clip->length = FloatOr(j, "length", last, where);
  if (clip->length < 0.0f) Bad(where + ": a negative length");
  for (const auto& [key, value] : j.items()) {
    if (key != "name" && key != "length" && key != "curves" && key != "events") {
      Bad(where + ": unknown field \"" + key + "\"");
    }
  }
  return clip;
}

}  // namespace plat
