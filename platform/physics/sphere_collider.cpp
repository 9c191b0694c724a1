/*
 * Turns a ball's radius, set by code or read from a template, into a Bullet sphere.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/physics/physics_body.h"
#include "platform/scene/templates.h"

namespace plat {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::Deserialize(FieldReader& f) {
  ReadBaseFields(f);
  float r = radius_;
  if (f.Get("radius", r)) SetRadius(r);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool) const {
  // Bullet's sphere cannot be stretched, so the largest axis decides: scale (1, 3, 2) gives 3.
  const float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(radius_) * s));
}

}  // namespace plat
