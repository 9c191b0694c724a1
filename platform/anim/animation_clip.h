#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ease.h"

namespace plat {

// A call a clip makes at a moment of its timeline, such as "Strike" when the hammer lands.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
};

// Keys of one property of one object under the animator's object.
struct ClipCurve {
  std::string path;          // child path such as "Panel/Title"; "" is the animator's own object
  std::string type;          // component type name; empty takes the first that has the property
  std::string property;      // "localScale", "active", "alpha", … without the channel suffix
  int channel = -1;          // "localPosition.y" animates channel 1 only
  int size = 1;              // floats in each key's value
  bool step = false;         // each key holds until the next (always so for "active")
  Ease ease = Ease::Linear;  // between every two keys
  std::vector<float> times;
  std::vector<float> values;  // `size` floats per key

  // Writes `size` floats for time t (held flat outside the keys).
  void Evaluate(float t, float* out) const;
  bool isActiveFlag() const { return property == "active"; }
};

// A keyframe animation of properties, with events.
// JSON: {"name": "OnEnter", "length": 0.3,
//        "curves": [{"path": "", "property": "localScale", "type": "Transform",
//                    "keys": [[0, [0.9, 0.9, 1]], [0.3, [1, 1, 1]]], "ease": "OutBack",
//                    "interpolation": "linear" | "step"}],
//        "events": [{"time": 0.2, "function": "Strike", "string": "", "float": 0, "int": 0}]}
// A key's value is a number or a list of up to four numbers; "length" defaults to the last
// key or event time. "property" may end in ".x", ".y", ".z", ".w" (or ".r" … ".a").
class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;  // in time order

  // Throws std::invalid_argument naming what is wrong.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j,
                                                 std::string_view defaultName);
};

}  // namespace plat
