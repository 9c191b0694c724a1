#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace plat {

class GameObject;
class ParticleSystem;
class Scene;

struct ParticleHit {
  GameObject* object = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // zero when unknown: the particle stops there
};

// The particle systems of one engine (a service), and the hook they collide through.
class ParticleWorld {
 public:
  // Set by the physics layer: the first collider (triggers included) on the segment
  // from → to whose layer is in layerMask. Without it particles meet only their planes.
  std::function<bool(const Vec3& from, const Vec3& to, int layerMask, ParticleHit& hit)>
      collisionQuery;

  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  // The enabled systems on active objects, in the order they were enabled.
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  uint32_t NextSeed() { return ++seeds_; }

 private:
  std::vector<ParticleSystem*> systems_;
  uint32_t seeds_ = 0;
};

// Adds every live particle of the scene's systems to the frame, one batch per run of
// systems sharing texture and blending. spriteTexture turns a system's "sprite" into a
// texture when it has none yet.
void AppendParticles(Scene& scene, DrawList& list,
                     const std::function<TextureId(const std::string&)>& spriteTexture = {});

}  // namespace plat
