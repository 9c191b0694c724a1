#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace plat {

struct Vertex {
  Vec3 position;
  Vec3 normal;
};

// Indexed triangles, counter-clockwise seen from outside (the front face).
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  size_t TriangleCount() const { return indices.size() / 3; }
};

// Every generator centres its shape on the origin with Y up, except Lathe, which keeps the
// profile's own heights. Round shapes get smooth normals, flat faces get flat ones.
namespace mesh_gen {

// size is the full extent on each axis.
MeshData Box(const Vec3& size);

// A box whose edges and corners are rounded by radius (clamped to half the smallest side),
// with `segments` steps across each rounded edge; segments < 1 or radius <= 0 gives Box.
MeshData RoundedBox(const Vec3& size, float radius, int segments);

// Capped cylinder around Y: smooth sides, flat caps.
MeshData Cylinder(float radius, float height, int segments);

// Revolves a profile of (radius, y) points, listed bottom to top, around Y. An end point with
// radius 0 closes the shape with a single pole vertex. Where the profile turns by more than
// creaseDegrees the normals split, so a bottle's base and shoulders stay crisp.
MeshData Lathe(const std::vector<Vec2>& profile, int segments, float creaseDegrees = 50.0f);

// UV sphere: `rings` bands from pole to pole, `segments` around.
MeshData Sphere(float radius, int rings, int segments);

// Capsule around Y; height is the full height including both half-spheres.
MeshData Capsule(float radius, float height, int segments);

// Ring around Y: `segments` steps around the main circle, `sides` around the tube.
MeshData Torus(float majorRadius, float minorRadius, int segments, int sides);

}  // namespace mesh_gen

}  // namespace plat
