#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/mesh_gen.h"

namespace plat {
namespace {

constexpr float kPi = 3.14159265358979f;

struct MeshCase {
  std::string name;
  std::function<MeshData()> make;
  size_t vertices;
  size_t triangles;
  bool closed;
  Vec3 lo, hi;            // expected bounds
  float volume;           // expected enclosed volume (closed meshes)
  float volumeTolerance;  // relative; low-poly shapes fall short of the smooth ones
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

// Area factor of a regular n-gon inscribed in a unit circle, relative to the circle.
float Ngon(int n) { return n / (2.0f * kPi) * std::sin(2.0f * kPi / n); }

float RoundedBoxVolume(Vec3 s, float r) {
  const Vec3 c = s - Vec3(2.0f * r);
  return c.x * c.y * c.z + 2.0f * r * (c.x * c.y + c.y * c.z + c.x * c.z) +
         kPi * r * r * (c.x + c.y + c.z) + 4.0f / 3.0f * kPi * r * r * r;
}

std::vector<MeshCase> Cases() {
  const std::vector<Vec2> bottle = {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.3f, 0.5f},
                                    {0.1f, 0.7f}, {0.1f, 0.8f}, {0.0f, 0.8f}};
  const float bottleVolume =
      Ngon(12) * kPi * (0.09f * 0.5f + 0.2f / 3.0f * (0.09f + 0.03f + 0.01f) + 0.01f * 0.1f);
  return {
      {"Box",
       [] {
         return mesh_gen::Box({1, 2, 3});
       },
       24,
       12,
       true,
       {-0.5f, -1, -1.5f},
       {0.5f, 1, 1.5f},
       6.0f,
       1e-4f},
      // 2 x (segments + 1) grid lines per axis, a grid on each of six faces.
      {"RoundedBox",
       [] {
         return mesh_gen::RoundedBox({2, 1, 1}, 0.2f, 3);
       },
       6 * 64,
       6 * 49 * 2,
       true,
       {-1, -0.5f, -0.5f},
       {1, 0.5f, 0.5f},
       RoundedBoxVolume({2, 1, 1}, 0.2f),
       0.02f},
      // A radius too big for the box is clamped and the flat strip between edges vanishes.
      {"RoundedBoxAllRound",
       [] {
         return mesh_gen::RoundedBox({1, 1, 1}, 10.0f, 2);
       },
       6 * 25,
       6 * 16 * 2,
       true,
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f},
       4.0f / 3.0f * kPi * 0.125f,
       0.12f},
      {"RoundedBoxNoSegmentsIsBox",
       [] {
         return mesh_gen::RoundedBox({1, 1, 1}, 0.1f, 0);
       },
       24,
       12,
       true,
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f},
       1.0f,
       1e-4f},
      // Two rings per cap edge (one flat, one smooth) and a centre vertex per cap.
      {"Cylinder",
       [] { return mesh_gen::Cylinder(0.5f, 2.0f, 16); },
       4 * 16 + 2,
       4 * 16,
       true,
       {-0.5f, -1, -0.5f},
       {0.5f, 1, 0.5f},
       Ngon(16) * kPi * 0.25f * 2.0f,
       1e-3f},
      // Creases at the base and the neck top double those rings; poles close both ends.
      {"LatheBottle",
       [bottle] { return mesh_gen::Lathe(bottle, 12); },
       6 * 12 + 2,
       8 * 12,
       true,
       {-0.3f, 0, -0.3f},
       {0.3f, 0.8f, 0.3f},
       bottleVolume,
       1e-3f},
      {"LatheOpenTube",
       [] {
         return mesh_gen::Lathe({{0.5f, 0.0f}, {0.5f, 1.0f}}, 12);
       },
       24,
       24,
       false,
       {-0.5f, 0, -0.5f},
       {0.5f, 1, 0.5f},
       0.0f,
       0.0f},
      {"Sphere",
       [] { return mesh_gen::Sphere(1.0f, 8, 12); },
       7 * 12 + 2,
       2 * 12 * 7,
       true,
       {-1, -1, -1},
       {1, 1, 1},
       4.0f / 3.0f * kPi,
       0.12f},
      // Four steps per half-sphere at 16 segments: eight rings and two poles.
      {"Capsule",
       [] { return mesh_gen::Capsule(0.5f, 2.0f, 16); },
       8 * 16 + 2,
       2 * 16 + 7 * 16 * 2,
       true,
       {-0.5f, -1, -0.5f},
       {0.5f, 1, 0.5f},
       kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f,
       0.06f},
      // Shorter than its width: the two half-spheres share the equator ring.
      {"CapsuleShort",
       [] { return mesh_gen::Capsule(0.5f, 0.5f, 16); },
       7 * 16 + 2,
       2 * 16 + 6 * 16 * 2,
       true,
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f},
       4.0f / 3.0f * kPi * 0.125f,
       0.08f},
      {"Torus",
       [] { return mesh_gen::Torus(1.0f, 0.25f, 16, 8); },
       128,
       256,
       true,
       {-1.25f, -0.25f, -1.25f},
       {1.25f, 0.25f, 1.25f},
       Ngon(8) * 2.0f * kPi * kPi * 0.0625f,
       0.03f},
  };
}

Vec3 FaceNormal(const MeshData& m, size_t t) {
  const Vec3 a = m.vertices[m.indices[t]].position;
  const Vec3 b = m.vertices[m.indices[t + 1]].position;
  const Vec3 c = m.vertices[m.indices[t + 2]].position;
  return glm::cross(b - a, c - a);
}

// Positions welded on a fine grid, so seams between separately indexed faces join.
std::tuple<long, long, long> Weld(const Vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

class MeshGenTest : public testing::TestWithParam<MeshCase> {};
class ClosedMeshGenTest : public testing::TestWithParam<MeshCase> {};

TEST_P(MeshGenTest, CountsIndicesAndNormals) {
  const MeshCase& c = GetParam();
  const MeshData m = c.make();
  EXPECT_EQ(m.vertices.size(), c.vertices);
  EXPECT_EQ(m.indices.size() % 3, 0u);
  EXPECT_EQ(m.TriangleCount(), c.triangles);
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());

  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vertex& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(lo[k], c.lo[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(hi[k], c.hi[k], 1e-4f) << "axis " << k;
  }
  // Every triangle has area and faces the way its vertex normals point.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 fn = FaceNormal(m, t);
    ASSERT_GT(glm::length(fn), 1e-8f) << "degenerate triangle " << t / 3;
    for (int k = 0; k < 3; ++k) {
      EXPECT_GT(glm::dot(glm::normalize(fn), m.vertices[m.indices[t + k]].normal), 0.0f)
          << "triangle " << t / 3 << " winds against its normals";
    }
  }
}

TEST_P(ClosedMeshGenTest, WatertightAndOutward) {
  const MeshCase& c = GetParam();
  const MeshData m = c.make();
  // Each directed edge once, and its reverse once: closed and consistently wound.
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const auto a = Weld(m.vertices[m.indices[t + k]].position);
      const auto b = Weld(m.vertices[m.indices[t + (k + 1) % 3]].position);
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    ASSERT_EQ(count, 1) << "an edge is used twice in the same direction";
    const auto reverse = edges.find({edge.second, edge.first});
    ASSERT_TRUE(reverse != edges.end()) << "an edge has no neighbour across it";
  }
  // Divergence theorem: positive only when the faces point outwards.
  float volume = 0.0f;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]].position;
    volume += glm::dot(a, FaceNormal(m, t)) / 6.0f;
  }
  EXPECT_GT(volume, 0.0f);
  EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance);
}

std::vector<MeshCase> ClosedCases() {
  std::vector<MeshCase> closed;
  for (const MeshCase& c : Cases()) {
    if (c.closed) closed.push_back(c);
  }
  return closed;
}

std::string CaseName(const testing::TestParamInfo<MeshCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Shapes, MeshGenTest, testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, ClosedMeshGenTest, testing::ValuesIn(ClosedCases()), CaseName);

TEST(MeshGenShading, CylinderCapsStayFlatAndSidesSmooth) {
  const MeshData m = mesh_gen::Cylinder(0.5f, 1.0f, 8);
  int caps = 0, sides = 0;
  for (const Vertex& v : m.vertices) {
    if (std::fabs(std::fabs(v.normal.y) - 1.0f) < 1e-5f) {
      ++caps;
    } else {
      EXPECT_NEAR(v.normal.y, 0.0f, 1e-5f);
      // A smooth side points straight out from the axis.
      EXPECT_NEAR(
          glm::dot(glm::normalize(Vec2(v.position.x, v.position.z)), Vec2(v.normal.x, v.normal.z)),
          1.0f, 1e-4f);
      ++sides;
    }
  }
  EXPECT_EQ(caps, 2 * 8 + 2);
  EXPECT_EQ(sides, 2 * 8);
}

TEST(MeshGenShading, GentleLatheTurnsStaySmooth) {
  // A 30 degree turn is under the crease angle: one ring, its normal halfway between.
  const MeshData m = mesh_gen::Lathe({{0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f - 0.5f, 1.866f}}, 6);
  ASSERT_EQ(m.vertices.size(), 2u * 6 + 1);
  const Vec3 n = m.vertices[6].normal;  // first vertex of the middle ring, on +X
  EXPECT_NEAR(std::atan2(n.y, n.x), glm::radians(15.0f), 1e-3f);
}

TEST(MeshGenShading, SphereNormalsPointFromTheCentre) {
  const MeshData m = mesh_gen::Sphere(2.0f, 6, 10);
  for (const Vertex& v : m.vertices) {
    EXPECT_NEAR(glm::dot(glm::normalize(v.position), v.normal), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace plat
