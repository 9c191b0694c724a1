#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/property_registry.h"
#include "platform/scene/component.h"

namespace plat {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;
  // Passes played: 1 is the end of the first pass. A once-state that has ended keeps
  // counting past 1, so "normalizedTime >= 1" tells that it is over.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of its clip
  float speed = 1.0f;
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Implemented by a component that wants the clip events of the Animator on its object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

// Plays the states of an AnimatorController on its object and the objects under it, one at
// a time (a single layer). The clock advances after the tweens each frame (LateUpdate), on
// game time unless updateMode is UnscaledTime.
// Template fields: "controller" (a shared controller's name, or one written in place; see
// AnimatorController), "speed", "updateMode" ("Normal" | "UnscaledTime").
// When the object becomes active again after being inactive, the default state restarts,
// unless a state was played while it was inactive.
class Animator : public Component {
 public:
  OLF_COMPONENT(Animator)

  // Play's default time: a state that is already playing goes on; any other starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }
  // Swaps the controller and starts its default state.
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

  // Switches to the state at once (the next read of the state info shows it); normalizedTime
  // 0 starts it from its beginning. An unknown name is logged and ignored. `layer` is
  // accepted for familiarity; there is one layer.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool HasState(std::string_view stateName) const;
  // Seconds of the controller's first clip with that name; 0 when there is none.
  float GetClipLength(std::string_view clipName) const;

  // Calls fn for clip events with this function name while owner lives. Components on the
  // animator's object that implement AnimationEventReceiver get every event as well.
  void AddEventHandler(std::string functionName, Component* owner,
                       std::function<void(const AnimationEvent&)> fn);
  void RemoveEventHandlers(const Component* owner);

  // Advances the current state by dt seconds (before speed): writes the pose and fires the
  // events passed. LateUpdate calls it with the frame's time.
  void Advance(float dt);

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Binding {
    bool resolved = false;
    Ref<GameObject> object;
    Ref<Component> component;
    const PropertyRegistry::Binding* binding = nullptr;  // null: through a fallback
  };
  struct Handler {
    std::string functionName;
    Ref<Component> owner;
    std::function<void(const AnimationEvent&)> fn;
  };

  void Enter(const AnimatorState* state, float normalizedTime);
  void WritePose(float clipTime);
  void WriteCurve(const ClipCurve& curve, Binding& b, const float* value);
  void Resolve(const ClipCurve& curve, Binding& b);
  void FireEvents(double from, double to, bool includeFrom);
  void Fire(const AnimationEvent& e);
  float Length() const;

  std::shared_ptr<const AnimatorController> controller_;
  const AnimatorState* state_ = nullptr;
  double time_ = 0.0;        // seconds into the state, growing past the clip's end
  bool freshState_ = false;  // events at the entry time still to fire
  bool advanced_ = false;    // the state has had an update
  bool endPosed_ = false;    // an ended once-state has written its last pose
  bool resetOnEnable_ = false;
  uint64_t serial_ = 0;            // changes whenever a state is entered
  std::vector<Binding> bindings_;  // one per curve of the current clip
  std::vector<Handler> handlers_;
};

}  // namespace plat
