/*
 * Keeps the engine's tweens in one list and drives them frame by frame. Tweens come in through
 * Add, Update advances those without a parent, and the same Update ends by dropping the finished
 * and killed ones. Kill and KillAll never shrink the list themselves, so what they kill stays in
 * it until that sweep.
 */
#include "platform/anim/tween_manager.h"

#include <algorithm>

namespace plat {

TweenManager& TweenManager::Of(Engine& engine) {
  if (auto* existing = engine.FindSystem<TweenManager>()) return *existing;
  auto made = std::make_shared<TweenManager>(engine);
  // Taken before the move below, which leaves made empty.
  TweenManager& ref = *made;
  engine.AddSystem(std::move(made));
  return ref;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float dt) {
  const double scaled = dt;
  const double real = engine_.time().unscaledDeltaTime;
  // The count is fixed before the loop, so a tween added by a callback lies past n and waits for
  // the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];  // callbacks may grow the list
    if (t->parent || t->killed) continue;
    t->Advance(t->unscaled ? real : scaled);
  }
  // Swept after the loop, since erasing inside it would shift the indices. A completed tween with
  // autoKill off is kept.
  std::erase_if(tweens_, [](const std::shared_ptr<detail::TweenCore>& t) {
    return t->parent || t->killed || (t->complete && t->autoKill);
  });
}

int TweenManager::Kill(const GameObject* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    if (t->parent || t->killed || !t->Targets(target)) continue;
    t->Kill(complete);
    ++count;
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    if (t->parent || t->killed) continue;
    t->Kill(complete);
    ++count;
  }
  return count;
}

bool TweenManager::IsTweening(const GameObject* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return !t->parent && !t->killed && !t->complete && t->Targets(target);
  });
}

int TweenManager::ActiveCount() const {
  // Unlike IsTweening, this counts a completed tween whose autoKill is off.
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return !t->parent && !t->killed && !(t->complete && t->autoKill);
  }));
}

}  // namespace plat
