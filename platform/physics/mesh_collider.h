#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/mesh_gen.h"

namespace plat {

// A collider shaped by points or a mesh. Convex (the default) wraps the points in their hull;
// a non-convex one keeps the triangles and is only used as a static collider (under a
// Rigidbody it falls back to the hull). Template fields: "points" [[x, y, z], ...] or "mesh"
// (a shape object as MeshRenderer reads it: "shape", "size", "radius", "height", "segments",
// "rings", "minor", "profile"), "convex", "center", "isTrigger".
class MeshCollider : public Collider {
 public:
  OLF_COMPONENT(MeshCollider)

  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  void SetPoints(std::vector<Vec3> points);
  void SetMesh(const MeshData& mesh);
  const std::vector<Vec3>& points() const { return points_; }

  void Deserialize(FieldReader& fields) override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool mayBeConcave) const override;

 private:
  std::vector<Vec3> points_;
  std::vector<uint32_t> indices_;  // triangles, when made from a mesh
  bool convex_ = true;
};

}  // namespace plat
