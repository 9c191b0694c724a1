#include "platform/render/mesh_gen.h"

#include <algorithm>
#include <cmath>

namespace plat::mesh_gen {
namespace {

constexpr float kPi = 3.14159265358979f;

// One point of a revolved profile: (radius, y) and its outward normal in that plane.
struct ProfilePoint {
  Vec2 p;
  Vec2 n;
};

// Ring vertex k sits at angle 2*pi*k/segments, turning from +X towards -Z, which keeps the
// triangles below counter-clockwise from outside.
Vec3 AroundY(float radius, float y, float angle) {
  return Vec3(radius * std::cos(angle), y, -radius * std::sin(angle));
}

MeshData Revolve(const std::vector<ProfilePoint>& points, int segments) {
  MeshData mesh;
  segments = std::max(segments, 3);
  const size_t count = points.size();
  if (count < 2) return mesh;
  const float step = 2.0f * kPi / static_cast<float>(segments);

  // First vertex of each profile point's ring; a pole is a single vertex.
  std::vector<uint32_t> first(count);
  std::vector<bool> pole(count, false);
  for (size_t i = 0; i < count; ++i) {
    const ProfilePoint& pt = points[i];
    first[i] = static_cast<uint32_t>(mesh.vertices.size());
    const bool atEnd = i == 0 || i + 1 == count;
    if (atEnd && pt.p.x <= 1e-6f) {
      pole[i] = true;
      const float ny = pt.n.y < 0.0f ? -1.0f : 1.0f;
      mesh.vertices.push_back({Vec3(0.0f, pt.p.y, 0.0f), Vec3(0.0f, ny, 0.0f)});
      continue;
    }
    for (int k = 0; k < segments; ++k) {
      const float a = step * static_cast<float>(k);
      const Vec3 n = glm::normalize(AroundY(pt.n.x, pt.n.y, a));
      mesh.vertices.push_back({AroundY(pt.p.x, pt.p.y, a), n});
    }
  }

  auto at = [&](size_t i, int k) { return pole[i] ? first[i] : first[i] + k % segments; };
  for (size_t i = 0; i + 1 < count; ++i) {
    // A crease repeats a point; the band between the two copies has no area.
    if (glm::length(points[i + 1].p - points[i].p) <= 1e-7f) continue;
    for (int k = 0; k < segments; ++k) {
      const uint32_t a = at(i, k), b = at(i, k + 1);
      const uint32_t c = at(i + 1, k + 1), d = at(i + 1, k);
      if (!pole[i]) mesh.indices.insert(mesh.indices.end(), {a, b, c});
      if (!pole[i + 1]) mesh.indices.insert(mesh.indices.end(), {a, c, d});
    }
  }
  return mesh;
}

// Outward normal of the profile segment from a to b: its travel direction turned clockwise.
Vec2 SegmentNormal(const Vec2& a, const Vec2& b) {
  const Vec2 d = b - a;
  const float len = glm::length(d);
  return len > 0.0f ? Vec2(d.y, -d.x) / len : Vec2(1.0f, 0.0f);
}

// Adds an arc of a circle centred at (0, centreY), from angle `from` to `to` (radians, 0 at the
// equator), with exact radial normals.
void AddArc(std::vector<ProfilePoint>& out, float radius, float centreY, float from, float to,
            int steps) {
  for (int s = 0; s <= steps; ++s) {
    const float phi = from + (to - from) * static_cast<float>(s) / static_cast<float>(steps);
    const Vec2 n(std::cos(phi), std::sin(phi));
    ProfilePoint pt{Vec2(radius * n.x, centreY + radius * n.y), n};
    if (s == steps || s == 0) pt.p.x = std::max(pt.p.x, 0.0f);
    if (!out.empty() && glm::length(out.back().p - pt.p) < 1e-7f &&
        glm::length(out.back().n - pt.n) < 1e-4f) {
      continue;  // where two arcs meet without a straight part between them
    }
    out.push_back(pt);
  }
}

void AddFace(MeshData& mesh, const Vec3& n, const Vec3& u, const Vec3& v, const Vec3& half) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  const Vec3 c = n * half, du = u * half, dv = v * half;
  mesh.vertices.push_back({c - du - dv, n});
  mesh.vertices.push_back({c + du - dv, n});
  mesh.vertices.push_back({c + du + dv, n});
  mesh.vertices.push_back({c - du + dv, n});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The six faces as (normal, u, v) with u x v = normal, so each face winds outward.
struct FaceAxes {
  Vec3 n, u, v;
};
constexpr FaceAxes kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Grid coordinates along one axis of a rounded box: evenly spaced angles over each rounded
// edge, and one flat step between them (dropped when the edges meet).
std::vector<float> RoundedAxis(float half, float radius, int segments) {
  std::vector<float> coords;
  const float inner = half - radius;
  for (int s = segments; s >= 0; --s) {
    const float theta = 0.25f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    coords.push_back(-inner - radius * std::tan(theta));
  }
  for (int s = 0; s <= segments; ++s) {
    const float theta = 0.25f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float t = inner + radius * std::tan(theta);
    if (t - coords.back() > 1e-6f) coords.push_back(t);
  }
  coords.front() = -half;
  coords.back() = half;
  return coords;
}

}  // namespace

MeshData Box(const Vec3& size) {
  MeshData mesh;
  mesh.vertices.reserve(24);
  mesh.indices.reserve(36);
  const Vec3 half = size * 0.5f;
  for (const FaceAxes& f : kFaces) AddFace(mesh, f.n, f.u, f.v, half);
  return mesh;
}

MeshData RoundedBox(const Vec3& size, float radius, int segments) {
  const Vec3 half = size * 0.5f;
  radius = std::min(radius, std::min(half.x, std::min(half.y, half.z)));
  if (segments < 1 || radius <= 0.0f) return Box(size);

  const std::vector<float> axis[3] = {RoundedAxis(half.x, radius, segments),
                                      RoundedAxis(half.y, radius, segments),
                                      RoundedAxis(half.z, radius, segments)};
  const Vec3 inner = half - Vec3(radius);
  MeshData mesh;
  for (const FaceAxes& f : kFaces) {
    // Which world axis each face direction runs along.
    const int ua = f.u.x != 0 ? 0 : (f.u.y != 0 ? 1 : 2);
    const int va = f.v.x != 0 ? 0 : (f.v.y != 0 ? 1 : 2);
    const auto& us = axis[ua];
    const auto& vs = axis[va];
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    const auto nu = static_cast<uint32_t>(us.size());
    const auto nv = static_cast<uint32_t>(vs.size());
    for (uint32_t j = 0; j < nv; ++j) {
      for (uint32_t i = 0; i < nu; ++i) {
        // A point on the sharp box, pulled onto the rounded one around its nearest inner point.
        const Vec3 onBox = f.n * half + f.u * us[i] + f.v * vs[j];
        const Vec3 core = glm::clamp(onBox, -inner, inner);
        const Vec3 n = glm::normalize(onBox - core);
        mesh.vertices.push_back({core + n * radius, n});
      }
    }
    for (uint32_t j = 0; j + 1 < nv; ++j) {
      for (uint32_t i = 0; i + 1 < nu; ++i) {
        const uint32_t a = base + j * nu + i, b = a + 1, c = a + nu + 1, d = a + nu;
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
      }
    }
  }
  return mesh;
}

MeshData Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Lathe({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments);
}

MeshData Lathe(const std::vector<Vec2>& profile, int segments, float creaseDegrees) {
  std::vector<ProfilePoint> points;
  const size_t count = profile.size();
  if (count < 2) return {};
  const float creaseCos = std::cos(glm::radians(creaseDegrees));
  for (size_t i = 0; i < count; ++i) {
    const Vec2 p = profile[i];
    const bool hasPrev = i > 0 && glm::length(profile[i] - profile[i - 1]) > 1e-7f;
    const bool hasNext = i + 1 < count && glm::length(profile[i + 1] - profile[i]) > 1e-7f;
    if (!hasPrev && !hasNext) continue;
    const Vec2 before = hasPrev ? SegmentNormal(profile[i - 1], p) : Vec2(0.0f);
    const Vec2 after = hasNext ? SegmentNormal(p, profile[i + 1]) : Vec2(0.0f);
    if (!hasPrev) {
      points.push_back({p, after});
    } else if (!hasNext) {
      points.push_back({p, before});
    } else if (glm::dot(before, after) < creaseCos) {
      points.push_back({p, before});
      points.push_back({p, after});
    } else {
      points.push_back({p, glm::normalize(before + after)});
    }
  }
  return Revolve(points, segments);
}

MeshData Sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> points;
  AddArc(points, radius, 0.0f, -0.5f * kPi, 0.5f * kPi, rings);
  return Revolve(points, segments);
}

MeshData Capsule(float radius, float height, int segments) {
  const int steps = std::max(2, segments / 4);
  const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
  std::vector<ProfilePoint> points;
  AddArc(points, radius, -straight, -0.5f * kPi, 0.0f, steps);
  AddArc(points, radius, straight, 0.0f, 0.5f * kPi, steps);
  return Revolve(points, segments);
}

MeshData Torus(float majorRadius, float minorRadius, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  MeshData mesh;
  mesh.vertices.reserve(static_cast<size_t>(segments) * sides);
  for (int i = 0; i < segments; ++i) {
    const float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 radial = AroundY(1.0f, 0.0f, u);
    for (int j = 0; j < sides; ++j) {
      const float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
      const Vec3 n = radial * std::cos(v) + Vec3(0.0f, std::sin(v), 0.0f);
      mesh.vertices.push_back({radial * majorRadius + n * minorRadius, n});
    }
  }
  auto at = [&](int i, int j) {
    return static_cast<uint32_t>((i % segments) * sides + (j % sides));
  };
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j) {
      const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
  }
  return mesh;
}

}  // namespace plat::mesh_gen
