/*
 * Registers the animation components by their template names and sets up the engine's tween
 * manager.
 */
#include "platform/anim/anim_components.h"

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/tween_manager.h"
#include "platform/scene/templates.h"

namespace plat {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<ParticleSystem>("ParticleSystem");
}

// Called for its effect: Of adds the manager on first use.
void InstallAnimSystems(Engine& engine) { TweenManager::Of(engine); }

}  // namespace plat
