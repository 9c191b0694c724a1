#pragma once

#include <climits>

#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace plat {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colours are four floats 0..1 (r, g, b, a).
using Color = glm::vec4;

// Euler angles in degrees, applied Z, then X, then Y (yaw last), as a scene editor shows them.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);

// a + b, held at the limits of int instead of wrapping round.
inline int SaturatingAdd(int a, int b) {
  int sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

// "#RRGGBB" or "#RRGGBBAA" in sRGB; returns false on a malformed text.
bool ParseHexColor(const char* text, Color& out);

}  // namespace plat
