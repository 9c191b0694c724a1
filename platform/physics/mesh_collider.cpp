#include "platform/physics/mesh_collider.h"

#include <algorithm>

#include "platform/physics/physics_body.h"
#include "platform/scene/templates.h"
#include "platform/view/mesh_renderer.h"

namespace plat {
namespace {

constexpr float kHullMarginShare = 0.05f;

// A triangle mesh shape that keeps the triangles it was made from.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
 public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  indices_.clear();
  ShapeChanged();
}

void MeshCollider::SetMesh(const MeshData& mesh) {
  points_.clear();
  points_.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) points_.push_back(v.position);
  indices_ = mesh.indices;
  ShapeChanged();
}

void MeshCollider::Deserialize(FieldReader& f) {
  ReadBaseFields(f);
  bool convex = convex_;
  if (f.Get("convex", convex)) SetConvex(convex);
  std::vector<Vec3> pts;
  if (f.Get("points", pts)) {
    if (pts.size() < 4) f.Fail("field \"points\": a convex shape needs at least 4 points");
    SetPoints(std::move(pts));
  }
  if (const nlohmann::json* m = f.Raw("mesh")) {
    if (f.Has("points")) f.Fail("give \"points\" or \"mesh\", not both");
    FieldReader r(*m, f.context(), "mesh");
    MeshShape shape;
    shape.Deserialize(r);
    r.Finish();
    SetMesh(shape.Build());
  }
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale,
                                                           bool mayBeConcave) const {
  if (points_.empty()) {
    return std::make_unique<btSphereShape>(1e-4f);  // nothing given yet: a tiny dot
  }
  if (!convex_ && mayBeConcave && indices_.size() >= 3) {
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
      mesh->addTriangle(ToBt(points_[indices_[i]] * scale), ToBt(points_[indices_[i + 1]] * scale),
                        ToBt(points_[indices_[i + 2]] * scale), true);
    }
    auto shape = std::make_unique<OwnedTriangleMeshShape>(std::move(mesh));
    // A little skin lets contacts resolve without the costly deep-penetration solver.
    shape->setMargin(0.01f);
    return shape;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  Vec3 mn(1e30f), mx(-1e30f);
  for (const Vec3& p : points_) {
    const Vec3 s = p * scale;
    hull->addPoint(ToBt(s), false);
    mn = glm::min(mn, s);
    mx = glm::max(mx, s);
  }
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  // The hull's margin grows it outwards: keep it small next to the piece, yet thick enough
  // that resting contacts stay in the cheap shallow case.
  const Vec3 ext = mx - mn;
  const float smallest = std::min({ext.x, ext.y, ext.z});
  hull->setMargin(std::clamp(kHullMarginShare * smallest, 0.0005f, 0.02f));
  return hull;
}

}  // namespace plat
