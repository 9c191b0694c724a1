/*
 * Stores a body's settings and passes velocity, force and sleep requests to the Bullet body behind
 * it. Setters keep the value in the component and, when a world is attached, tell it the settings
 * changed, so they also work before registration. Calls on the simulated body go through Body(),
 * which syncs the world first and yields null if there is nothing to act on; requests are then
 * dropped, not queued. Velocities, forces and sleep also leave kinematic bodies alone. Position
 * and rotation are read from and written to the Transform, not Bullet.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace plat {
namespace {

// Matches the exact, case-sensitive name; -1 marks an unknown one, which Deserialize detects as a
// negative value.
int ConstraintByName(const std::string& name) {
  static const std::pair<const char*, int> kNames[] = {
      {"None", kConstraintNone},
      {"FreezePositionX", kFreezePositionX},
      {"FreezePositionY", kFreezePositionY},
      {"FreezePositionZ", kFreezePositionZ},
      {"FreezeRotationX", kFreezeRotationX},
      {"FreezeRotationY", kFreezeRotationY},
      {"FreezeRotationZ", kFreezeRotationZ},
      {"FreezePosition", kFreezePosition},
      {"FreezeRotation", kFreezeRotation},
      {"FreezeAll", kFreezeAll},
  };
  for (const auto& [n, v] : kNames) {
    if (name == n) return v;
  }
  return -1;
}

}  // namespace

// The world lists rigidbodies by raw pointer, so one destroyed while still registered must be
// taken out here.
Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(this);
}

// body_ is read only after EnsureSynced, so the checks see the state the sync leaves. Even the
// const getters can therefore trigger a sync. The result is null without a world, a Bullet body or
// membership in the simulation.
PhysicsBody* Rigidbody::Body() const {
  if (!world_) return nullptr;
  world_->EnsureSynced();
  return body_ && body_->body && body_->inWorld ? body_ : nullptr;
}

void Rigidbody::SetMass(float mass) {
  // Keeps the mass above zero, because Bullet treats a mass of 0 as a static body.
  mass_ = std::max(mass, 1e-6f);
  if (world_) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(0.0f, drag);
  if (world_) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (world_) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (world_) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (world_) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetConstraints(int flags) {
  // Drops bits outside kFreezeAll, so stored flags hold known constraints only.
  constraints_ = flags & kFreezeAll;
  if (world_) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Touches only the rotation bits; frozen position axes stay as they were.
  SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

Vec3 Rigidbody::velocity() const {
  const PhysicsBody* b = Body();
  return b && !isKinematic_ ? FromBt(b->body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (PhysicsBody* b = Body(); b && !isKinematic_) {
    world_->Drive(*b);
    b->body->setLinearVelocity(ToBt(v));
  }
}

Vec3 Rigidbody::angularVelocity() const {
  const PhysicsBody* b = Body();
  return b && !isKinematic_ ? FromBt(b->body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (PhysicsBody* b = Body(); b && !isKinematic_) {
    world_->Drive(*b);
    b->body->setAngularVelocity(ToBt(w));
  }
}

Vec3 Rigidbody::position() const { return transform()->position(); }
Quat Rigidbody::rotation() const { return transform()->rotation(); }

Vec3 Rigidbody::worldCenterOfMass() const {
  const PhysicsBody* b = Body();
  // Bullet places a body's origin at its centre of mass, so this can differ from the Transform's
  // position, which is only the fallback.
  return b ? FromBt(b->body->getWorldTransform().getOrigin()) : transform()->position();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  PhysicsBody* b = Body();
  if (!b || isKinematic_) return;
  world_->Drive(*b);  // a resting body takes forces only once it moves again
  btRigidBody& body = *b->body;
  // Forces accumulate until the step applies them over its duration, while impulses change
  // velocity at once. The two mass-independent modes multiply by mass_ to cancel Bullet's
  // division: with mass 2, an acceleration of 3 becomes a force of 6, which yields 3 again.
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body.applyCentralImpulse(ToBt(force * mass_));
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  PhysicsBody* b = Body();
  if (!b || isKinematic_) return;
  world_->Drive(*b);  // a resting body takes forces only once it moves again
  btRigidBody& body = *b->body;
  // Bullet wants the offset from the centre of mass in world axes, not a world point: position x =
  // 5 with the body at x = 3 gives 2.
  const btVector3 rel = ToBt(position) - body.getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(ToBt(force), rel);
      break;
    case ForceMode::Acceleration:
      body.applyForce(ToBt(force * mass_), rel);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(ToBt(force), rel);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(ToBt(force * mass_), rel);
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  PhysicsBody* b = Body();
  if (!b || isKinematic_) return;
  world_->Drive(*b);  // a resting body takes forces only once it moves again
  btRigidBody& body = *b->body;
  // Inverting the world inverse inertia gives the inertia tensor, which plays the part mass has in
  // AddForce: multiplying by it cancels Bullet's own multiplication by the inverse, so the torque
  // acts as a plain angular acceleration or velocity change.
  const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      body.applyTorque(inertia * ToBt(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body.applyTorqueImpulse(inertia * ToBt(torque));
      break;
  }
}

// Only the Transform changes here; the Bullet body follows when the world next syncs.
void Rigidbody::MovePosition(const Vec3& position) { transform()->SetPosition(position); }
void Rigidbody::MoveRotation(const Quat& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::Sleep() {
  if (PhysicsBody* b = Body(); b && !isKinematic_) {
    // Velocities are cleared first so the body doesn't resume its old motion when it wakes.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (PhysicsBody* b = Body(); b && !isKinematic_) world_->Wake(*b);
}

bool Rigidbody::IsSleeping() const {
  const PhysicsBody* b = Body();
  return b && !isKinematic_ && b->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Deserialize(FieldReader& f) {
  float v = 0.0f;
  bool on = false;
  if (f.Get("mass", v)) {
    if (v <= 0.0f) f.Fail("field \"mass\": must be above 0");
    SetMass(v);
  }
  if (f.Get("drag", v)) SetDrag(v);
  if (f.Get("angularDrag", v)) SetAngularDrag(v);
  if (f.Get("isKinematic", on)) SetIsKinematic(on);
  if (f.Get("useGravity", on)) SetUseGravity(on);
  if (f.Get("freezeRotation", on)) SetFreezeRotation(on);
  std::vector<std::string> names;
  if (f.Get("constraints", names)) {
    // Starts from the current flags, so listed names add to them and cannot clear any. As
    // freezeRotation is read earlier, setting it true and listing FreezePositionY freezes both.
    int flags = constraints_;
    for (const auto& n : names) {
      const int c = ConstraintByName(n);
      if (c < 0) f.Fail("unknown constraint \"" + n + "\"");
      flags |= c;
    }
    SetConstraints(flags);
  }
}

void Rigidbody::OnEnable() {
  // FindSystem only looks for a world and doesn't add one, unlike PhysicsWorld::Of; with none
  // present the component stays unregistered.
  if (auto* w = engine().FindSystem<PhysicsWorld>()) w->Register(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(this);
}

}  // namespace plat
