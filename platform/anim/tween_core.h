#pragma once

#include <functional>
#include <memory>

#include "platform/anim/animation_curve.h"
#include "platform/anim/ease.h"
#include "platform/scene/ref.h"

namespace plat {

class Component;
class GameObject;

enum class LoopType { Restart, Yoyo };

namespace detail {

// One tween or sequence as the manager runs it. Game code holds TweenHandle / Sequence,
// never this.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float duration = 0.0f;  // one loop; a speed (units a second) while speedBased
  float delay = 0.0f;
  int loops = 1;  // -1 repeats for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  std::shared_ptr<const AnimationCurve> easeCurve;  // over normalised time
  std::function<float(float elapsed, float duration)> easeFunction;
  bool relative = false;
  bool speedBased = false;
  bool unscaled = false;
  bool autoKill = true;
  float timeScale = 1.0f;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  // State.
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool paused = false;
  double position = 0.0;  // seconds into the loops, delay excluded
  double delayElapsed = 0.0;
  TweenCore* parent = nullptr;  // the sequence that drives it

  void SetTarget(GameObject* object);
  void SetTarget(Component* component);
  bool hasTarget() const { return hasTarget_; }

  double TotalDuration() const;
  // A top-level step of dt seconds; false once the tween is over and can be dropped.
  bool Advance(double dt);
  // Moves to p seconds into the loops, applying the value and firing the callbacks due.
  void Goto(double p);
  void Kill(bool completeFirst);
  void Complete();
  void Restart();
  // Puts a started tween back on its first frame without firing anything.
  virtual void Rewind();
  // A tween whose target was destroyed ends quietly, without callbacks.
  virtual bool TargetAlive() const;
  virtual bool Targets(const GameObject* object) const;

 protected:
  void EnsureStarted();
  float EasedFraction(float fraction) const;
  virtual void Startup() {}
  // Writes the value for eased progress e (0..1, may overshoot) in loop number `loop`.
  virtual void Apply(int loop, float e) = 0;

 private:
  void ApplyEnd();
  Ref<Tracked> lifeTarget_;
  Ref<GameObject> targetObject_;
  bool hasTarget_ = false;
};

}  // namespace detail
}  // namespace plat
