#include "platform/physics/box_collider.h"

#include <algorithm>

#include "platform/physics/physics_body.h"
#include "platform/scene/templates.h"

namespace plat {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::Deserialize(FieldReader& f) {
  ReadBaseFields(f);
  Vec3 s = size_;
  if (f.Get("size", s)) SetSize(s);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool) const {
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin sits inside a box; keep it well inside the smallest side.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace plat
