/*
 * Checks the geometry beneath fracturing: cutting a convex mesh by a plane and splitting it into a
 * given number of pieces. Two helpers, IsClosed and IsConvex, judge the resulting meshes and are
 * themselves tried on meshes that must fail. The cases then combine them with volume sums, which
 * would reveal lost or overlapping material, and with exact comparison for equal seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/fracture/convex_split.h"
#include "platform/fracture/fracture_planner.h"

namespace {

using namespace plat;

using Key = std::tuple<long, long, long>;

// Rounds a point to a grid of 0.0001, so copies of one corner that differ in normal or by float
// noise share a key: x = 0.05 becomes 500.
Key Weld(const Vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Closed: every directed edge between welded points is matched by its reverse.
bool IsClosed(const MeshData& m) {
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const Key a = Weld(m.vertices[m.indices[t + k]].position);
      const Key b = Weld(m.vertices[m.indices[t + (k + 1) % 3]].position);
      // An edge whose ends weld together belongs to a collapsed triangle and has no direction to
      // match, so it is left out.
      if (a != b) edges[{a, b}] += 1;
    }
  }
  for (const auto& [e, n] : edges) {
    auto it = edges.find({e.second, e.first});
    if (it == edges.end() || it->second != n) return false;
  }
  // A mesh without usable edges counts as open, so an empty result cannot pass.
  return !edges.empty();
}

// Convex: no vertex lies outside the plane of any face big enough for its plane to be sure
// (a cut close to a corner leaves slivers whose float normal is rough).
bool IsConvex(const MeshData& m, float tolerance) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]].position;
    const Vec3 b = m.vertices[m.indices[t + 1]].position;
    const Vec3 c = m.vertices[m.indices[t + 2]].position;
    const Vec3 n = glm::cross(b - a, c - a);
    const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    // The cross product's length is twice the area; divided by the longest side it gives the
    // height over that side. A triangle 1 long and 0.0005 high is skipped.
    if (longest <= 0.0f || glm::length(n) / longest < 1e-3f) continue;  // least height
    const Vec3 u = glm::normalize(n);
    for (const Vertex& v : m.vertices) {
      // The normal has unit length, so the dot product is a distance in mesh units and compares
      // directly with the tolerance.
      if (glm::dot(u, v.position - a) > tolerance) return false;
    }
  }
  return true;
}

struct ShapeCase {
  const char* name;
  MeshData mesh;
};

std::vector<ShapeCase> Shapes() {
  return {{"box", mesh_gen::Box(Vec3(1.0f, 0.6f, 0.4f))},
          {"sphere", mesh_gen::Sphere(0.5f, 8, 12)},
          {"cylinder", mesh_gen::Cylinder(0.3f, 1.0f, 10)}};
}

// Guards the helpers themselves: removing one triangle leaves edges without a reverse, and a torus
// has vertices beyond the planes of some of its faces.
TEST(FractureSplitTest, ChecksTellOpenAndConcaveMeshes) {
  MeshData open = mesh_gen::Box(Vec3(1.0f));
  open.indices.resize(open.indices.size() - 3);
  EXPECT_FALSE(IsClosed(open));
  EXPECT_FALSE(IsConvex(mesh_gen::Torus(0.5f, 0.1f, 12, 8), 1e-4f));
}

TEST(FractureSplitTest, CutKeepsBothHalvesClosedConvexAndTheVolume) {
  for (const ShapeCase& s : Shapes()) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(IsClosed(s.mesh));
    // The normal is skew to every axis, so the cut runs obliquely through the box instead of along
    // one of its faces.
    const SplitPlane plane = SplitPlane::Through(Vec3(0.05f, 0.02f, 0.0f), Vec3(1, 0.4f, 0.2f));
    const SplitResult r = SplitConvexMesh(s.mesh, plane);
    ASSERT_FALSE(r.front.vertices.empty());
    ASSERT_FALSE(r.back.vertices.empty());
    EXPECT_TRUE(IsClosed(r.front));
    EXPECT_TRUE(IsClosed(r.back));
    EXPECT_TRUE(IsConvex(r.front, 1e-4f));
    EXPECT_TRUE(IsConvex(r.back, 1e-4f));
    EXPECT_NEAR(MeshVolume(r.front) + MeshVolume(r.back), MeshVolume(s.mesh), 1e-4f);
    // Front is the side of positive distance, back the negative one; new vertices on the plane may
    // miss it by rounding.
    for (const Vertex& v : r.front.vertices) EXPECT_GE(plane.Distance(v.position), -1e-5f);
    for (const Vertex& v : r.back.vertices) EXPECT_LE(plane.Distance(v.position), 1e-5f);
  }
}

TEST(FractureSplitTest, CapHasFlatOutwardNormals) {
  const SplitPlane plane = SplitPlane::Through(Vec3(0.0f), Vec3(0, 1, 0));
  const SplitResult r = SplitConvexMesh(mesh_gen::Sphere(0.5f, 8, 12), plane);
  int capVertices = 0;
  for (const Vertex& v : r.front.vertices) {
    // The front half lies above the plane, so its cap faces down. The normal test separates cap
    // vertices from surface vertices at the same height, whose normals point sideways.
    if (std::fabs(v.position.y) < 1e-6f && glm::length(v.normal - Vec3(0, -1, 0)) < 1e-6f) {
      ++capVertices;
    }
  }
  EXPECT_GE(capVertices, 12);  // one ring point per segment
  // The cap's triangles face the way their normals say.
  for (size_t t = 0; t + 2 < r.back.indices.size(); t += 3) {
    const Vertex& a = r.back.vertices[r.back.indices[t]];
    // Triangles that do not start on the upward cap are passed over.
    if (glm::length(a.normal - Vec3(0, 1, 0)) > 1e-6f) continue;
    const Vec3 n = glm::cross(r.back.vertices[r.back.indices[t + 1]].position - a.position,
                              r.back.vertices[r.back.indices[t + 2]].position - a.position);
    // Zero is accepted because a degenerate cap triangle has no facing.
    EXPECT_GE(n.y, 0.0f);
  }
}

TEST(FractureSplitTest, PlaneMissingTheMeshLeavesItWhole) {
  const MeshData box = mesh_gen::Box(Vec3(1.0f));
  // The box reaches up to y = 0.5 and the plane lies at y = 2, so the whole mesh is behind it and
  // comes back with its indices unchanged.
  const SplitResult r = SplitConvexMesh(box, SplitPlane::Through(Vec3(0, 2, 0), Vec3(0, 1, 0)));
  EXPECT_TRUE(r.front.vertices.empty());
  EXPECT_EQ(r.back.indices, box.indices);
  // A plane along a face touches it without cutting anything off.
  const SplitResult touch =
      SplitConvexMesh(box, SplitPlane::Through(Vec3(0, 0.5f, 0), Vec3(0, 1, 0)));
  EXPECT_TRUE(touch.front.vertices.empty());
  EXPECT_NEAR(MeshVolume(touch.back), 1.0f, 1e-5f);
}

TEST(FractureSplitTest, PiecesAreConvexClosedAndFillTheOriginal) {
  for (const ShapeCase& s : Shapes()) {
    for (int count : {2, 4, 7}) {
      SCOPED_TRACE(std::string(s.name) + " x" + std::to_string(count));
      const std::vector<MeshData> pieces = SplitIntoPieces(s.mesh, count, 42);
      ASSERT_EQ(pieces.size(), static_cast<size_t>(count));
      float sum = 0.0f;
      for (const MeshData& p : pieces) {
        EXPECT_TRUE(IsClosed(p));
        EXPECT_TRUE(IsConvex(p, 1e-4f));
        EXPECT_GT(MeshVolume(p), 0.0f);
        sum += MeshVolume(p);
      }
      // The tolerance is a thousandth of the shape's own volume, so small and large shapes are
      // held to the same precision.
      EXPECT_NEAR(sum, MeshVolume(s.mesh), 1e-3f * MeshVolume(s.mesh));
    }
  }
}

TEST(FractureSplitTest, SameSeedGivesTheSamePiecesAndAnotherSeedOthers) {
  const MeshData sphere = mesh_gen::Sphere(0.5f, 8, 12);
  const auto a = SplitIntoPieces(sphere, 4, 7);
  const auto b = SplitIntoPieces(sphere, 4, 7);
  const auto c = SplitIntoPieces(sphere, 4, 8);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].vertices.size(), b[i].vertices.size());
    // Equality is exact: one seed must repeat the same arithmetic, not just come close.
    EXPECT_EQ(a[i].indices, b[i].indices);
    for (size_t v = 0; v < a[i].vertices.size(); ++v) {
      EXPECT_EQ(a[i].vertices[v].position, b[i].vertices[v].position);
      EXPECT_EQ(a[i].vertices[v].normal, b[i].vertices[v].normal);
    }
  }
  EXPECT_NE(MeshVolume(a[0]), MeshVolume(c[0]));
}

}  // namespace
