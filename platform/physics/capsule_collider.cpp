/*
 * Builds a Bullet capsule along the chosen axis from a radius and a full height, both scaled to
 * the world. The setters report changes through ShapeChanged, and Deserialize goes through them
 * too.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/physics/physics_body.h"
#include "platform/scene/templates.h"

namespace plat {

void CapsuleCollider::SetRadius(float radius) {
  // An unchanged value written each frame costs no rebuild.
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::Deserialize(FieldReader& f) {
  ReadBaseFields(f);
  float r = radius_, h = height_;
  int d = direction_;
  if (f.Get("radius", r)) SetRadius(r);
  if (f.Get("height", h)) SetHeight(h);
  if (f.Get("direction", d)) {
    if (d < 0 || d > 2) f.Fail("field \"direction\": expected 0, 1 or 2");
    SetDirection(d);
  }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool) const {
  const int axis = direction_;
  const float along = scale[axis];
  // The caps stay round, so the larger cross scale counts. Radius 0.5 and height 2 along Y at
  // scale (1, 3, 2) give r = 1.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // A zero radius still collides as a thin rod rather than vanishing.
  const float r = std::max(1e-4f, std::abs(radius_) * across);
  // Bullet wants the length between the cap centres: here 2 * 3 - 2 * 1 = 4. A height below two
  // radii leaves a sphere.
  const float cylinder = std::max(0.0f, std::abs(height_) * along - 2.0f * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace plat
