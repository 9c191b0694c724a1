/*
 * Keeps the list of particle systems that have registered themselves and turns their live
 * particles into draw batches. AppendParticles walks the systems in the order they were added.
 */
#include "platform/anim/particle_world.h"

#include <algorithm>

#include "platform/anim/particle_system.h"
#include "platform/core/engine.h"
#include "platform/scene/scene.h"

namespace plat {

void ParticleWorld::Add(ParticleSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
    systems_.push_back(system);
  }
}

void ParticleWorld::Remove(ParticleSystem* system) { std::erase(systems_, system); }

void AppendParticles(Scene& scene, DrawList& list,
                     const std::function<TextureId(const std::string&)>& spriteTexture) {
  ParticleWorld* world = scene.engine().FindService<ParticleWorld>();
  if (!world) return;
  for (ParticleSystem* ps : world->systems()) {
    if (ps->particleCount() == 0 || !ps->isActiveAndEnabled()) continue;
    // The texture found is stored in the system, so the lookup repeats only while it is 0.
    if (ps->texture == 0 && !ps->sprite.empty() && spriteTexture) {
      ps->texture = spriteTexture(ps->sprite);
    }
    // Comparing with the last batch alone keeps the drawing order: systems with textures 1, 2 and
    // 1 give three batches.
    const bool sameAsLast = !list.particles.empty() &&
                            list.particles.back().texture == ps->texture &&
                            list.particles.back().additive == ps->additive;
    if (!sameAsLast) {
      list.particles.emplace_back();
      list.particles.back().texture = ps->texture;
      list.particles.back().additive = ps->additive;
    }
    ps->AppendTo(list.particles.back());
  }
}

}  // namespace plat
