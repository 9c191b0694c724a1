/*
 * Registers the physics component types under their names and links the engine's PhysicsWorld to
 * its particles. The particles get only a callback that looks the world up at each query, so they
 * hold no pointer to it.
 */
#include "platform/physics/physics_components.h"

#include "platform/anim/particle_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/templates.h"

namespace plat {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
}

void InstallPhysics(Engine& engine) {
  PhysicsWorld::Of(engine);
  InstallParticleCollisions(engine);
}

void InstallParticleCollisions(Engine& engine) {
  Engine* e = &engine;
  engine.Service<ParticleWorld>().collisionQuery = [e](const Vec3& from, const Vec3& to,
                                                       int layerMask, ParticleHit& hit) {
    PhysicsWorld* world = e->FindSystem<PhysicsWorld>();
    RaycastHit h;
    // SegmentCast, not Linecast: it syncs only when shapes or membership are marked dirty, while
    // Linecast would walk every body for each particle tested. Without a world the answer is no
    // hit.
    if (!world || !world->SegmentCast(from, to, layerMask, h, true)) return false;
    hit.object = h.gameObject();
    hit.point = h.point;
    hit.normal = h.normal;
    return true;
  };
}

}  // namespace plat
