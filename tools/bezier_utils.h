#pragma once

#include <vector>

#include "platform/core/math.h"

// Points along curves for flights through the scene.
class BezierUtils {
 public:
  // count points of the quadratic curve from start to end pulled toward control, evenly spaced
  // in the curve's parameter: the first is start and the last is end. Fewer than two points
  // give start alone (one) or nothing.
  static std::vector<plat::Vec3> GetBeizerList(const plat::Vec3& start, const plat::Vec3& control,
                                               const plat::Vec3& end, int count);
};
