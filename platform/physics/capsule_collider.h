#pragma once

#include "platform/physics/collider.h"

namespace plat {

// A capsule along one local axis. Template fields: "radius" (default 0.5), "height" (full
// height including both caps, default 2), "direction" (0 = X, 1 = Y, 2 = Z; default 1),
// "center", "isTrigger". Radius and height may change every frame.
class CapsuleCollider : public Collider {
 public:
  OLF_COMPONENT(CapsuleCollider)

  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  void Deserialize(FieldReader& fields) override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool mayBeConcave) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace plat
