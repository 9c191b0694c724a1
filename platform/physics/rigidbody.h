#pragma once

#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"

namespace plat {

class PhysicsWorld;
struct PhysicsBody;

// A simulated body made of the colliders on its object and its children (those children
// that carry no Rigidbody of their own). A dynamic body moves by gravity, forces and contacts
// and writes its pose back to the Transform after each fixed step; a kinematic one follows
// its Transform and pushes dynamic bodies out of its way.
// Template fields: "mass" (default 1), "drag" (default 0), "angularDrag" (default 0.05),
// "isKinematic", "useGravity" (default true), "freezeRotation", "constraints" (list of
// "FreezePositionX".."FreezeRotationZ", "FreezePosition", "FreezeRotation", "FreezeAll").
class Rigidbody : public Component {
 public:
  OLF_COMPONENT(Rigidbody)
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  int constraints() const { return constraints_; }
  void SetConstraints(int flags);
  bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Moves the body and its Transform at once; a kinematic body sweeps its neighbours along.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // The live Bullet body, made on demand; null without a world or while disabled.
  PhysicsBody* Body() const;

  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;  // set by the world
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  int constraints_ = kConstraintNone;
};

}  // namespace plat
