#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/tween_handle.h"

namespace plat {

namespace detail {

// Plays tweens and callbacks on one timeline. A nested tween takes its start values when
// the timeline first reaches it, so a move appended after another starts where that ended.
class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  void Add(std::shared_ptr<TweenCore> tween, double at);
  void AddCallback(std::function<void()> fn, double at);
  void ShiftAll(double seconds);
  double end = 0.0;        // where Append puts the next item
  double lastStart = 0.0;  // where Join puts the next item

  void Rewind() override;
  bool TargetAlive() const override;
  bool Targets(const GameObject* object) const override;

 protected:
  void Apply(int loop, float e) override;

 private:
  struct Item {
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    double start = 0.0;
  };
  void DriveTo(double p);

  std::vector<Item> items_;
  double lastPos_ = -1.0;  // before the start, so items at 0 run on the first update
  int lastLoop_ = 0;
};

}  // namespace detail

// A timeline of tweens, intervals and callbacks, itself a tween (loops, ease, callbacks):
//   Tweens::Sequence().Append(Tweens::Scale(t, 1, 0.3f)).Append(Tweens::Move(t, p, 0.7f))
//       .OnComplete([..] {...});
// A tween added to a sequence leaves the manager's own list; the sequence plays it. The
// sequence ends quietly once the target of any tween in it is destroyed.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core) : TweenOptions(core) {}

  // After everything added so far.
  Sequence& Append(const TweenRef& tween);
  // Together with the last appended item.
  Sequence& Join(const TweenRef& tween);
  // At `at` seconds from the sequence's start.
  Sequence& Insert(float at, const TweenRef& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything added so far later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

  // Seconds of one loop.
  float Duration() const;

 private:
  detail::SequenceCore* Seq() const { return static_cast<detail::SequenceCore*>(Core()); }
};

}  // namespace plat
