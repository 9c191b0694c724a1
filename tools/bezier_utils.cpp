/*
 * Samples a quadratic curve at evenly spaced parameters.
 */
#include "tools/bezier_utils.h"

std::vector<plat::Vec3> BezierUtils::GetBeizerList(const plat::Vec3& start,
                                                   const plat::Vec3& control, const plat::Vec3& end,
                                                   int count) {
  std::vector<plat::Vec3> points;
  if (count <= 0) return points;
  // A single point would make the divisor count - 1 zero.
  if (count == 1) {
    points.push_back(start);
    return points;
  }
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // With count 3, t is 0, 0.5 and 1; the middle point is 0.25 start + 0.5 control + 0.25 end.
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    const float u = 1.0f - t;
    points.push_back(u * u * start + 2.0f * u * t * control + t * t * end);
  }
  return points;
}
