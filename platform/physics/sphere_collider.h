#pragma once

#include "platform/physics/collider.h"

namespace plat {

// A ball. Template fields: "radius" (default 0.5), "center", "isTrigger".
class SphereCollider : public Collider {
 public:
  OLF_COMPONENT(SphereCollider)

  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Deserialize(FieldReader& fields) override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool mayBeConcave) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace plat
