#include "platform/fracture/fragment_collider.h"

#include <algorithm>

#include "platform/physics/physics_body.h"

namespace plat {
namespace {

constexpr float kHullMarginShare = 0.05f;

}  // namespace

std::unique_ptr<btCollisionShape> FragmentCollider::BuildShape(const Vec3& scale,
                                                               bool mayBeConcave) const {
  if (points().size() < 4) return MeshCollider::BuildShape(scale, mayBeConcave);
  auto hull = std::make_unique<btConvexHullShape>();
  Vec3 mn(1e30f), mx(-1e30f);
  for (const Vec3& p : points()) {
    const Vec3 s = p * scale;
    hull->addPoint(ToBt(s), false);
    mn = glm::min(mn, s);
    mx = glm::max(mx, s);
  }
  hull->recalcLocalAabb();
  // Cut faces repeat many points; the support search walks every one at each contact test.
  hull->optimizeConvexHull();
  // Thin enough to hug the piece, thick enough that resting contacts stay shallow.
  const Vec3 ext = mx - mn;
  hull->setMargin(std::clamp(kHullMarginShare * std::min({ext.x, ext.y, ext.z}), 0.0005f, 0.02f));
  return hull;
}

}  // namespace plat
