/*
 * Runs the clock of a single tween: delay, loops, easing, callbacks and its end. Advance turns
 * frame time into a position and passes it to Goto, which works out the loop and fraction and
 * calls the subclass's Apply. Callbacks may kill the tween, so the killed flag is checked again
 * after those that more work follows.
 */
#include "platform/anim/tween_core.h"

#include <cmath>
#include <limits>

#include "platform/scene/game_object.h"

namespace plat::detail {
namespace {
// Frame times are floats; a tween whose clock is this close to its end has ended.
constexpr double kEndSlack = 1e-5;
}  // namespace

void TweenCore::SetTarget(GameObject* object) {
  lifeTarget_ = Ref<Tracked>(object);
  targetObject_ = object;
  // Kept apart from the reference so that a tween that never had a target is not mistaken for one
  // whose target was destroyed.
  hasTarget_ = object != nullptr;
}

void TweenCore::SetTarget(Component* component) {
  lifeTarget_ = Ref<Tracked>(component);
  targetObject_ = component ? component->gameObject() : nullptr;
  hasTarget_ = component != nullptr;
}

bool TweenCore::TargetAlive() const { return !hasTarget_ || lifeTarget_.Alive(); }

bool TweenCore::Targets(const GameObject* object) const {
  return hasTarget_ && object && targetObject_.Get() == object;
}

double TweenCore::TotalDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(loops, 1);
}

float TweenCore::EasedFraction(float f) const {
  // A function takes precedence over a curve, and a curve over the named ease. The function
  // expects seconds, so the fraction is scaled back up.
  if (easeFunction) return easeFunction(f * duration, duration);
  if (easeCurve) return easeCurve->Evaluate(f);
  return Evaluate(ease, f);
}

void TweenCore::EnsureStarted() {
  if (started) return;
  started = true;
  Startup();
  if (onStart) onStart();
}

bool TweenCore::Advance(double dt) {
  if (killed) return false;
  if (!TargetAlive()) {
    killed = true;
    return false;
  }
  if (complete) return !autoKill;
  if (paused) return true;
  dt *= timeScale;
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay) return true;
    // Time left over from the delay goes into the tween: with delay 0.5, 0.4 elapsed and a step of
    // 0.2, it starts 0.1 seconds in.
    dt = delayElapsed - delay;
    delayElapsed = delay;
  }
  if (!started) {
    EnsureStarted();
    if (killed) return false;
  } else if (dt <= 0.0) {
    return true;
  }
  Goto(position + dt);
  return !killed && !(complete && autoKill);
}

void TweenCore::Goto(double p) {
  EnsureStarted();
  if (killed) return;
  const double total = TotalDuration();
  const bool end = std::isfinite(total) && p >= total - kEndSlack;
  if (end) p = total;
  position = std::max(0.0, p);
  int loop = 0;
  double fraction = 1.0;
  if (duration > 0.0f) {
    loop = static_cast<int>(std::floor(position / duration));
    double local = position - loop * static_cast<double>(duration);
    // Dividing at the exact end would give one loop too many. With duration 2 and 3 loops,
    // position 6 yields loop 3, so it is set to loop 2 with a full local time.
    if (end) {
      loop = std::max(loops, 1) - 1;
      local = duration;
    }
    fraction = local / duration;
  } else if (end) {
    loop = std::max(loops, 1) - 1;
  }
  // Flipped before easing, so a Yoyo tween with 2 loops ends on its start value.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1.0 - fraction;
  Apply(loop, EasedFraction(static_cast<float>(fraction)));
  if (onUpdate) onUpdate();
  if (killed) return;
  if (end && !complete) {
    complete = true;
    if (onComplete) onComplete();
    // A nested tween stays alive after completing, because its sequence may rewind it for another
    // loop.
    if (autoKill && !parent) Kill(false);
  }
}

void TweenCore::ApplyEnd() {
  EnsureStarted();
  if (killed) return;
  if (std::isfinite(TotalDuration())) {
    Goto(TotalDuration());
    return;
  }
  // Endless loops have no last frame: finish on the end value of one loop.
  position = duration;
  Apply(0, EasedFraction(1.0f));
  complete = true;
  if (onComplete) onComplete();
  if (autoKill && !parent) Kill(false);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (!TargetAlive()) {
    killed = true;
    return;
  }
  if (completeFirst && !complete) ApplyEnd();
  // ApplyEnd may already have killed the tween, and onKill must not run twice.
  if (killed) return;
  killed = true;
  if (onKill) onKill();
}

void TweenCore::Complete() {
  if (killed || complete) return;
  if (!TargetAlive()) {
    killed = true;
    return;
  }
  ApplyEnd();
}

void TweenCore::Restart() {
  if (killed) return;
  // The started flag stays set, so onStart does not fire again, while clearing delayElapsed makes
  // the delay run once more.
  Rewind();
  position = 0.0;
  delayElapsed = 0.0;
  complete = false;
  paused = false;
}

void TweenCore::Rewind() {
  if (!started) return;
  position = 0.0;
  complete = false;
  Apply(0, EasedFraction(0.0f));
}

}  // namespace plat::detail
