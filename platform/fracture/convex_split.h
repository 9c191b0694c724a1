#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_gen.h"

namespace plat {

// A plane of points p with dot(normal, p) == offset; normal has unit length.
struct SplitPlane {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float offset = 0.0f;

  static SplitPlane Through(const Vec3& point, const Vec3& normal);
  float Distance(const Vec3& p) const { return glm::dot(normal, p) - offset; }
};

// The two halves of a closed convex mesh cut by a plane, each closed again by a flat cap.
// `front` holds the side the normal points to. A half is empty when the plane misses it.
struct SplitResult {
  MeshData front;
  MeshData back;
};

SplitResult SplitConvexMesh(const MeshData& mesh, const SplitPlane& plane);

// Properties of a closed mesh with outward-facing triangles.
float MeshVolume(const MeshData& mesh);
Vec3 MeshCentroid(const MeshData& mesh);  // centre of the enclosed volume
void MeshAabb(const MeshData& mesh, Vec3& min, Vec3& max);
// The mesh's distinct corner positions (a cut repeats each one in every face that meets it).
std::vector<Vec3> DistinctPositions(const MeshData& mesh);

}  // namespace plat
