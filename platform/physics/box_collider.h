#pragma once

#include "platform/physics/collider.h"

namespace plat {

// A box. Template fields: "size" [x, y, z] (full extent, default 1), "center", "isTrigger".
class BoxCollider : public Collider {
 public:
  OLF_COMPONENT(BoxCollider)

  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);

  void Deserialize(FieldReader& fields) override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool mayBeConcave) const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace plat
