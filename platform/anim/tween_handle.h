#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/anim/tween_core.h"

namespace plat {

// A checked reference to a tween or sequence: once the tween has ended or was killed,
// every call on it does nothing and the queries answer "not active".
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}

  bool IsActive() const { return Core() != nullptr; }
  // Active, not paused and not yet complete (a tween waiting out its delay is playing).
  bool IsPlaying() const {
    const detail::TweenCore* c = Core();
    return c && !c->paused && !c->complete;
  }
  bool IsComplete() const {
    const detail::TweenCore* c = Core();
    return c && c->complete;
  }
  explicit operator bool() const { return IsActive(); }
  // Seconds played, delay excluded.
  float Elapsed() const {
    const detail::TweenCore* c = Core();
    return c ? static_cast<float>(c->position) : 0.0f;
  }

  // Stops it where it is (or, with complete, on its end value after OnComplete); OnKill runs.
  void Kill(bool complete = false) const {
    if (auto* c = Core()) c->Kill(complete);
  }
  // Jumps to the end: OnComplete runs, and an auto-killed tween ends.
  void Complete() const {
    if (auto* c = Core()) c->Complete();
  }
  void Pause() const {
    if (auto* c = Core()) c->paused = true;
  }
  void Play() const {
    if (auto* c = Core()) c->paused = false;
  }
  // Back to its start (delay included); start values are kept from the first start.
  void Restart() const {
    if (auto* c = Core()) c->Restart();
  }

  std::shared_ptr<detail::TweenCore> Lock() const {
    auto c = core_.lock();
    return c && !c->killed ? c : nullptr;
  }

 protected:
  detail::TweenCore* Core() const {
    detail::TweenCore* c = core_.lock().get();  // the manager keeps it alive
    return c && !c->killed ? c : nullptr;
  }

  std::weak_ptr<detail::TweenCore> core_;
};

// The options every tween and sequence has; each returns the handle for chaining:
//   Tweens::LocalMove(t, to, 0.3f).SetEase(Ease::OutCubic).OnComplete([this] { ... });
// Options may be set until the tween's first update.
template <class Self>
class TweenOptions : public TweenRef {
 public:
  using TweenRef::TweenRef;

  Self& SetEase(Ease e) {
    if (auto* c = Core()) {
      c->ease = e;
      c->easeCurve.reset();
      c->easeFunction = nullptr;
    }
    return self();
  }
  // An authored curve over normalised time 0..1.
  Self& SetEase(const AnimationCurve& curve) {
    if (auto* c = Core()) c->easeCurve = std::make_shared<AnimationCurve>(curve);
    return self();
  }
  // A function of (elapsed seconds, duration) giving the eased fraction.
  Self& SetEase(std::function<float(float, float)> fn) {
    if (auto* c = Core()) c->easeFunction = std::move(fn);
    return self();
  }
  Self& SetDelay(float seconds) {
    if (auto* c = Core()) c->delay = seconds;
    return self();
  }
  // loops: how many times it plays (-1 for ever); Yoyo plays every other loop backwards.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (auto* c = Core()) {
      c->loops = loops == 0 ? 1 : loops;
      c->loopType = type;
    }
    return self();
  }
  // The end value is an offset from the value at the start.
  Self& SetRelative(bool relative = true) {
    if (auto* c = Core()) c->relative = relative;
    return self();
  }
  // The duration given is a speed in units (degrees for rotations) per second.
  Self& SetSpeedBased(bool speedBased = true) {
    if (auto* c = Core()) c->speedBased = speedBased;
    return self();
  }
  // Runs on real time, so a paused game clock (timeScale 0) does not stop it.
  Self& SetIgnoreTimeScale(bool ignore = true) {
    if (auto* c = Core()) c->unscaled = ignore;
    return self();
  }
  Self& SetTimeScale(float scale) {
    if (auto* c = Core()) c->timeScale = scale;
    return self();
  }
  // Whether it is dropped once complete (the default); a kept tween can be restarted.
  Self& SetAutoKill(bool autoKill) {
    if (auto* c = Core()) c->autoKill = autoKill;
    return self();
  }
  // Ties the tween's life to an object: it ends quietly when that is destroyed, and
  // Tweens::Kill(object) stops it.
  Self& SetTarget(GameObject* object) {
    if (auto* c = Core()) c->SetTarget(object);
    return self();
  }
  Self& SetTarget(Component* component) {
    if (auto* c = Core()) c->SetTarget(component);
    return self();
  }
  // OnStart: once, when the delay is over and the start values are read. OnUpdate: after
  // every step. OnComplete: once, at the end of the last loop. OnKill: when it ends for any
  // reason (after OnComplete for a finished tween). None runs once the target is destroyed.
  Self& OnStart(std::function<void()> fn) {
    if (auto* c = Core()) c->onStart = std::move(fn);
    return self();
  }
  Self& OnUpdate(std::function<void()> fn) {
    if (auto* c = Core()) c->onUpdate = std::move(fn);
    return self();
  }
  Self& OnComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onComplete = std::move(fn);
    return self();
  }
  Self& OnKill(std::function<void()> fn) {
    if (auto* c = Core()) c->onKill = std::move(fn);
    return self();
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A running tween.
class TweenHandle : public TweenOptions<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<detail::TweenCore>& core) : TweenOptions(core) {}
  // Any tween or sequence can be kept in a TweenHandle field.
  TweenHandle(const TweenRef& other) : TweenOptions(other.Lock()) {}  // NOLINT
};

}  // namespace plat
