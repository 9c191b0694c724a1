/*
 * Cuts a closed convex triangle mesh in two along a plane and measures meshes. The split classes
 * each vertex by signed distance, then clips each triangle into a front and a back polygon,
 * collecting the points on the cut. Those points are sorted into a ring that closes both halves
 * with flat caps. The ring is ordered around its mean point and filled as a fan, which would go
 * wrong for a concave outline. The volume and centroid sums need closed, consistently wound input.
 */
#include "platform/fracture/convex_split.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Distances this close to the plane count as on it, so slivers do not appear.
constexpr float kOnPlane = 1e-6f;
// Cap points closer than this are one point.
constexpr float kWeld = 1e-5f;

// Always interpolated from the front end to the back end, so two triangles sharing an edge
// compute the very same point.
Vertex Cross(const Vertex& front, float df, const Vertex& back, float db) {
  // df is above zero and db below it, so the divisor is positive: 3 and -1 give t = 0.75, three
  // quarters of the way to the back.
  const float t = df / (df - db);
  Vertex v;
  v.position = front.position + (back.position - front.position) * t;
  const Vec3 n = front.normal + (back.normal - front.normal) * t;
  const float len = glm::length(n);
  v.normal = len > 1e-12f ? n / len : front.normal;
  return v;
}

// The cap gets its own vertices rather than sharing the rim's, so its flat normal does not disturb
// the sides. Reversing the ring flips the winding for the half that faces the other way.
void AddCap(MeshData& out, const std::vector<Vec3>& ring, const Vec3& normal, bool reverse) {
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  const int n = static_cast<int>(ring.size());
  for (int i = 0; i < n; ++i) out.vertices.push_back({ring[reverse ? n - 1 - i : i], normal});
  for (int i = 1; i + 1 < n; ++i) {
    out.indices.push_back(base);
    out.indices.push_back(base + i);
    out.indices.push_back(base + i + 1);
  }
}

}  // namespace

// normal may have any length but zero, which cannot be normalised; the unit length makes offset a
// true signed distance from the origin.
SplitPlane SplitPlane::Through(const Vec3& point, const Vec3& normal) {
  SplitPlane p;
  p.normal = glm::normalize(normal);
  p.offset = glm::dot(p.normal, point);
  return p;
}

SplitResult SplitConvexMesh(const MeshData& mesh, const SplitPlane& plane) {
  SplitResult r;
  std::vector<float> dist(mesh.vertices.size());
  bool anyFront = false, anyBack = false;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    float d = plane.Distance(mesh.vertices[i].position);
    if (std::fabs(d) < kOnPlane) d = 0.0f;
    dist[i] = d;
    anyFront = anyFront || d > 0.0f;
    anyBack = anyBack || d < 0.0f;
  }
  // On-plane vertices set neither flag, so a mesh that merely touches the plane goes whole to one
  // side, and an empty one to the front.
  if (!anyBack) {
    r.front = mesh;
    return r;
  }
  if (!anyFront) {
    r.back = mesh;
    return r;
  }
  // Both halves share the original vertices they keep and the points where an edge is cut.
  std::vector<int32_t> frontIndex(mesh.vertices.size(), -1), backIndex(mesh.vertices.size(), -1);
  auto keep = [&mesh](MeshData& out, std::vector<int32_t>& map, uint32_t id) {
    if (map[id] < 0) {
      map[id] = static_cast<int32_t>(out.vertices.size());
      out.vertices.push_back(mesh.vertices[id]);
    }
    return static_cast<uint32_t>(map[id]);
  };
  struct CutEdge {
    uint64_t key;
    uint32_t front, back;
  };
  std::vector<CutEdge> edges;
  std::vector<Vec3> cut;
  // The returned reference is good only until the next new edge grows the vector.
  auto crossing = [&](uint32_t a, uint32_t b) -> const CutEdge& {
    // The smaller index goes in the high half, so 3 to 7 and 7 to 3 share one key and the edge is
    // cut once.
    const uint64_t key = a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
    for (const CutEdge& e : edges) {
      if (e.key == key) return e;
    }
    const bool aFront = dist[a] > 0.0f;
    const uint32_t f = aFront ? a : b, k = aFront ? b : a;
    const Vertex x = Cross(mesh.vertices[f], dist[f], mesh.vertices[k], dist[k]);
    CutEdge e{key, static_cast<uint32_t>(r.front.vertices.size()),
              static_cast<uint32_t>(r.back.vertices.size())};
    r.front.vertices.push_back(x);
    r.back.vertices.push_back(x);
    cut.push_back(x.position);
    edges.push_back(e);
    return edges.back();
  };
  auto emit = [](MeshData& out, const uint32_t* poly, int n) {
    for (int i = 1; i + 1 < n; ++i) {
      out.indices.push_back(poly[0]);
      out.indices.push_back(poly[i]);
      out.indices.push_back(poly[i + 1]);
    }
  };
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    if (dist[i] == 0.0f) cut.push_back(mesh.vertices[i].position);
  }
  r.front.vertices.reserve(mesh.vertices.size());
  r.back.vertices.reserve(mesh.vertices.size());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t ids[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const float d[3] = {dist[ids[0]], dist[ids[1]], dist[ids[2]]};
    int cf = 0, cb = 0, cx = 0;
    for (int k = 0; k < 3; ++k) {
      const float da = d[k], db = d[(k + 1) % 3];
      cf += da >= 0;
      cb += da <= 0;
      cx += (da > 0 && db < 0) || (da < 0 && db > 0);
    }
    // A side that only touches the triangle at on-plane corners gets nothing from it.
    const bool toFront = cf + cx >= 3, toBack = cb + cx >= 3;
    // Clipping a triangle leaves at most four corners: distances 2, -1, -1 give the front a
    // triangle and the back a quad. Corners are added in source order, which keeps the winding.
    uint32_t front[4], back[4];
    int nf = 0, nb = 0;
    for (int k = 0; k < 3; ++k) {
      const float da = d[k], db = d[(k + 1) % 3];
      if (da >= 0 && toFront) front[nf++] = keep(r.front, frontIndex, ids[k]);
      if (da <= 0 && toBack) back[nb++] = keep(r.back, backIndex, ids[k]);
      if ((da > 0 && db < 0) || (da < 0 && db > 0)) {
        const CutEdge& e = crossing(ids[k], ids[(k + 1) % 3]);
        front[nf++] = e.front;
        back[nb++] = e.back;
      }
    }
    if (toFront) emit(r.front, front, nf);
    if (toBack) emit(r.back, back, nb);
  }

  // The cut of a convex body is a convex polygon: order its points by angle in the plane.
  if (cut.size() >= 3) {
    Vec3 c(0.0f);
    for (const Vec3& p : cut) c += p;
    c /= static_cast<float>(cut.size());
    const Vec3 n = plane.normal;
    // An axis nearly parallel to n would make the cross product almost zero, so the y axis steps
    // in when n leans along x.
    const Vec3 helper = std::fabs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 u = glm::normalize(glm::cross(helper, n));
    const Vec3 v = glm::cross(n, u);  // u x v == n
    std::vector<std::pair<float, Vec3>> around;
    around.reserve(cut.size());
    for (const Vec3& p : cut) {
      const Vec3 q = p - c;
      around.emplace_back(std::atan2(glm::dot(q, v), glm::dot(q, u)), p);
    }
    std::sort(around.begin(), around.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec3> ring;
    ring.reserve(around.size());
    for (const auto& [angle, p] : around) {
      bool dup = false;
      // Faces with separate vertices along a shared edge each add the same cut point; such copies
      // sort close together, so only the last three kept points are compared.
      for (size_t k = ring.size() > 3 ? ring.size() - 3 : 0; k < ring.size(); ++k) {
        dup = dup || glm::length(ring[k] - p) < kWeld;
      }
      if (!dup) ring.push_back(p);
    }
    while (ring.size() > 3 && glm::length(ring.back() - ring.front()) < kWeld) ring.pop_back();
    if (ring.size() >= 3) {
      AddCap(r.back, ring, n, false);   // counter-clockwise seen from +n
      AddCap(r.front, ring, -n, true);  // counter-clockwise seen from -n
    }
  }
  return r;
}

float MeshVolume(const MeshData& mesh) {
  double v = 0.0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3& a = mesh.vertices[mesh.indices[t]].position;
    const Vec3& b = mesh.vertices[mesh.indices[t + 1]].position;
    const Vec3& c = mesh.vertices[mesh.indices[t + 2]].position;
    // Six times the signed volume of the tetrahedron from the origin to this face; faces turned
    // toward the origin subtract, which leaves the enclosed volume.
    v += glm::dot(a, glm::cross(b, c));
  }
  return static_cast<float>(v / 6.0);
}

Vec3 MeshCentroid(const MeshData& mesh) {
  // Tetrahedra from a point on the surface keep the sums well conditioned.
  if (mesh.vertices.empty()) return Vec3(0.0f);
  const Vec3 o = mesh.vertices.front().position;
  double vol = 0.0;
  glm::dvec3 acc(0.0);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].position - o;
    const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position - o;
    const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position - o;
    const double w = glm::dot(a, glm::cross(b, c));
    vol += w;
    // The tetrahedron's centre is (a + b + c) / 4, its fourth corner being o. w is six times the
    // volume, and that factor cancels in acc / vol.
    acc += glm::dvec3(a + b + c) * (w / 4.0);
  }
  // A flat mesh has no volume to divide by, so the middle of its bounding box stands in.
  if (std::fabs(vol) < 1e-18) {
    Vec3 mn, mx;
    MeshAabb(mesh, mn, mx);
    return (mn + mx) * 0.5f;
  }
  return o + Vec3(acc / vol);
}

void MeshAabb(const MeshData& mesh, Vec3& mn, Vec3& mx) {
  mn = Vec3(0.0f);
  mx = Vec3(0.0f);
  if (mesh.vertices.empty()) return;
  mn = mx = mesh.vertices.front().position;
  for (const Vertex& v : mesh.vertices) {
    mn = glm::min(mn, v.position);
    mx = glm::max(mx, v.position);
  }
}

std::vector<Vec3> DistinctPositions(const MeshData& mesh) {
  std::vector<Vec3> out;
  out.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) out.push_back(v.position);
  auto less = [](const Vec3& a, const Vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
  };
  std::sort(out.begin(), out.end(), less);
  // unique drops only neighbouring equals, hence the sort; equality is exact, so points a hair
  // apart both stay.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace plat
