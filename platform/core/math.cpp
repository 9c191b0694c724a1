/*
 * Converts between Euler degrees and quaternions and parses hex colours, with no state between
 * calls.
 */
#include "platform/core/math.h"

#include <cmath>
#include <cstring>
#include <cstdlib>

namespace plat {

Quat QuatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  const Mat4 m = glm::mat4_cast(q);
  // m = Ry * Rx * Rz; m[2][1] = -sin(x) (column-major: m[col][row]).
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees, y and z turn about the same axis and only their combination can be
    // recovered, so z is set to 0 and y takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float; this brings it back to 0.
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

bool ParseHexColor(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  const size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha keeps 255 when only six digits are given, so #FF8000 comes out opaque.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    char buf[3] = {text[1 + i * 2], text[2 + i * 2], 0};
    char* end = nullptr;
    v[i] = static_cast<unsigned>(std::strtoul(buf, &end, 16));
    if (end != buf + 2) return false;
  }
  out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
  return true;
}

}  // namespace plat
