#pragma once

#include <memory>

#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"

class btCollisionShape;

namespace plat {

class PhysicsWorld;
struct PhysicsBody;

// Base of every collider. A collider under a Rigidbody (on its object or a child) is part of
// that body; one without is static. A trigger reports overlaps and pushes nothing.
// Template fields shared by every collider: "isTrigger", "center" (local offset), "enabled".
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);
  // The world box around the collider; empty while it is not in the world.
  Bounds bounds() const;
  // The body this collider belongs to, or null when it is static.
  Rigidbody* attachedRigidbody() const;

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // The shape at this world scale, centred on the collider's own origin.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale,
                                                       bool mayBeConcave) const = 0;

 protected:
  // A size changed: the body rebuilds its shape before the next step or query.
  void ShapeChanged();
  void ReadBaseFields(FieldReader& fields);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;  // set by the world
  int childIndex_ = -1;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
};

}  // namespace plat
