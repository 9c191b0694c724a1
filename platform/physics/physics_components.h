#pragma once

namespace plat {

class ComponentRegistry;
class Engine;

// Template names: "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
// "MeshCollider" (fields at the top of each header).
void RegisterPhysicsComponents(ComponentRegistry& registry);

// Adds the engine's PhysicsWorld (if it has none) and lets particles hit colliders.
void InstallPhysics(Engine& engine);

// Particles that collide with objects ask the physics for the first collider, triggers
// included, on the segment each particle travels in a step.
void InstallParticleCollisions(Engine& engine);

}  // namespace plat
