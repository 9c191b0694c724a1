#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace plat {

class FieldReader;

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: an empty state of length 0
  float speed = 1.0f;
  bool loop = false;
};

// A set of named states, the asset an Animator plays.
// JSON: {"default": "Idle",
//        "clips": [{"name": "Fade", ...}],          // optional, shared by name below
//        "states": [{"name": "OnEnter", "loop": false, "speed": 1,
//                    "clip": {...a clip...} | "Fade"}]}
// A state's inline clip is named after the state unless it says otherwise. "default" is
// the state played when the animator wakes; the first state when not given.
// Shared controllers live in assets/anim/<name>.json and are named by that path.
class AnimatorController {
 public:
  std::string name;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<std::shared_ptr<const AnimationClip>> clips;  // every clip, in authored order

  const AnimatorState* FindState(std::string_view stateName) const;
  const AnimatorState* DefaultState() const;
  // The first clip with this name, or null.
  const AnimationClip* FindClip(std::string_view clipName) const;

  // Throws std::invalid_argument (or a JSON error) naming what is wrong.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                            std::string_view name);
};

// The shared controllers of one engine, each file read once.
class AnimatorControllerLibrary {
 public:
  // Throws AssetError naming the file when it is missing or malformed.
  std::shared_ptr<const AnimatorController> Load(const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
};

// The shared controller of that name on the current engine, or null after logging why.
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& name);

// Reads a controller field of a template: a name of a shared controller, or one written
// in place. False when the field is absent; a bad value fails the template.
bool ReadAnimatorController(FieldReader& fields, const char* key,
                            std::shared_ptr<const AnimatorController>& out);

}  // namespace plat
