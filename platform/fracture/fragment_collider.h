#pragma once

#include "platform/physics/mesh_collider.h"

namespace plat {

// The convex collider of a fracture fragment. Its points are already the corners of a convex
// piece, so the hull is taken as given instead of being recomputed: building four of them
// costs a few microseconds rather than most of a millisecond.
class FragmentCollider : public MeshCollider {
 public:
  OLF_COMPONENT(FragmentCollider)

  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool mayBeConcave) const override;
};

}  // namespace plat
