#pragma once

#include <memory>
#include <vector>

#include "platform/anim/tween_core.h"
#include "platform/core/engine.h"

namespace plat {

// Runs every tween of one engine, after the components' Update and the routines, on game
// time (or real time for tweens that ignore the time scale). Tweens made during the update
// start on the next frame.
class TweenManager : public EngineSystem {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}

  // The engine's manager, installed on first use. Install it at start-up (InstallAnimSystems)
  // so it is never added while the engine walks its systems.
  static TweenManager& Of(Engine& engine);
  static TweenManager& Current() { return Of(Engine::Current()); }

  void Update(float dt) override;

  void Add(std::shared_ptr<detail::TweenCore> tween);
  // Kills every tween whose target is this object or one of its components, and every
  // sequence holding such a tween; returns how many.
  int Kill(const GameObject* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const GameObject* target) const;
  // Tweens and sequences that are running, not counting those inside a sequence.
  int ActiveCount() const;

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace plat
