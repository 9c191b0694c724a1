#pragma once

#include <vector>

#include "platform/core/math.h"

namespace plat {

// A Catmull-Rom curve through its points, walked at an even speed: Evaluate(0.5) is half
// way along its length.
class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  explicit CatmullRomPath(std::vector<Vec3> points, bool closed = false);

  Vec3 Evaluate(float t) const;
  float length() const { return length_; }
  const std::vector<Vec3>& points() const { return points_; }

 private:
  Vec3 Segment(int i, float s) const;  // point at s in 0..1 along segment i
  void BuildTable();

  std::vector<Vec3> points_;
  bool closed_ = false;
  int segments_ = 0;
  // Arc length at evenly spaced curve parameters, for constant-speed travel.
  std::vector<float> table_;
  float length_ = 0.0f;
};

}  // namespace plat
