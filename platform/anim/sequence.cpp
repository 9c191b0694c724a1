/*
 * Plays a list of tweens and callbacks along one timeline that is itself a tween. The Sequence
 * handle places items by time, and each addition updates the end and the duration derived from it.
 * On playback the base class hands Apply a loop number and an eased fraction, which becomes a
 * position in seconds. DriveTo then moves from the last position to the new one, stepping the
 * nested tweens and firing the callbacks passed on the way.
 */
#include "platform/anim/sequence.h"

#include <algorithm>

namespace plat {
namespace detail {

void SequenceCore::Add(std::shared_ptr<TweenCore> tween, double at) {
  // A tween has one driver at most, so one that already sits in a sequence is refused, as is the
  // sequence itself.
  if (!tween || tween->killed || tween->parent || tween.get() == this) return;
  tween->parent = this;
  if (tween->loops < 0) tween->loops = 1;  // a timeline needs an end
  // The delay becomes part of the start time, because Goto ignores delays. Added at 1.0 with delay
  // 0.2, duration 0.5 and 2 loops, a tween starts at 1.2 and ends at 2.2.
  const double start = at + tween->delay;
  tween->delay = 0.0f;
  end = std::max(end, start + tween->TotalDuration());
  lastStart = start;
  items_.push_back(Item{std::move(tween), nullptr, start});
  duration = static_cast<float>(end);
}

void SequenceCore::AddCallback(std::function<void()> fn, double at) {
  if (!fn) return;
  items_.push_back(Item{nullptr, std::move(fn), at});
  end = std::max(end, at);
  duration = static_cast<float>(end);
}

void SequenceCore::ShiftAll(double seconds) {
  for (Item& item : items_) item.start += seconds;
  end += seconds;
  lastStart += seconds;
  duration = static_cast<float>(end);
}

bool SequenceCore::TargetAlive() const {
  if (!TweenCore::TargetAlive()) return false;
  for (const Item& item : items_) {
    // Killed tweens are skipped, so a destroyed target ends the sequence only while its tween
    // still has a part to play.
    if (item.tween && !item.tween->killed && !item.tween->TargetAlive()) return false;
  }
  return true;
}

bool SequenceCore::Targets(const GameObject* object) const {
  if (TweenCore::Targets(object)) return true;
  for (const Item& item : items_) {
    if (item.tween && item.tween->Targets(object)) return true;
  }
  return false;
}

void SequenceCore::Rewind() {
  if (!started) return;
  // Goes backwards so that the earliest tween writes last. If one moves x from 0 to 5 and the next
  // from 5 to 9, x ends at 0.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween && !it->tween->killed) it->tween->Rewind();
  }
  lastPos_ = -1.0;
  position = 0.0;
  complete = false;
}

void SequenceCore::Apply(int loop, float e) {
  const double p =
      std::clamp(static_cast<double>(e) * duration, 0.0, static_cast<double>(duration));
  if (loop != lastLoop_ && lastPos_ >= 0.0) {
    // Finish the pass that was running before starting the next one.
    if (loopType == LoopType::Restart) {
      // Runs the tail of the old pass, so callbacks and end values near its end are not lost when
      // a frame steps over the boundary.
      DriveTo(duration);
      if (killed) return;
      for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween && !it->tween->killed) it->tween->Rewind();
      }
      lastPos_ = -1.0;
    } else {
      // Even passes run forwards and finish at the duration; odd ones run backwards and finish at
      // 0.
      DriveTo(lastLoop_ % 2 == 0 ? duration : 0.0);
      if (killed) return;
    }
  }
  lastLoop_ = loop;
  DriveTo(p);
}

void SequenceCore::DriveTo(double p) {
  if (p == lastPos_) return;
  const bool forward = p > lastPos_;
  const double from = lastPos_;
  lastPos_ = p;
  const size_t n = items_.size();
  for (size_t k = 0; k < n; ++k) {
    // Items are visited in order going forward and in reverse going back.
    const size_t i = forward ? k : n - 1 - k;
    Item& item = items_[i];
    if (item.callback) {
      const bool crossed =
          forward ? (from < item.start && item.start <= p) : (p < item.start && item.start <= from);
      if (crossed) item.callback();
    } else if (item.tween && !item.tween->killed) {
      TweenCore& t = *item.tween;
      const double total = t.TotalDuration();
      const double local = std::clamp(p - item.start, 0.0, total);
      // A tween not yet reached must stay unstarted, or it would read its start values too early.
      if (forward && p < item.start) continue;
      if (!forward && !t.started) continue;
      // Finished tweens already sit at their local end and are left alone, so they don't overwrite
      // a later tween on the same property. The started test lets a zero-length tween run, as its
      // position is 0 from the outset.
      if (!t.started || t.position != local) t.Goto(local);
    }
    if (killed) return;
  }
}

}  // namespace detail

Sequence& Sequence::Append(const TweenRef& tween) {
  if (auto* s = Seq()) s->Add(tween.Lock(), s->end);
  return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
  if (auto* s = Seq()) s->Add(tween.Lock(), s->lastStart);
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenRef& tween) {
  if (auto* s = Seq()) {
    const double lastStart = s->lastStart;  // an insert does not move where Join goes
    s->Add(tween.Lock(), at);
    s->lastStart = lastStart;
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Seq()) {
    // Only the end moves, so a following Join still lines up with the last added tween.
    s->end += std::max(0.0f, seconds);
    s->duration = static_cast<float>(s->end);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Seq()) s->ShiftAll(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = Seq()) s->AddCallback(std::move(fn), s->end);
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto* s = Seq()) s->AddCallback(std::move(fn), at);
  return *this;
}

float Sequence::Duration() const {
  auto* s = Seq();
  return s ? s->duration : 0.0f;
}

}  // namespace plat
