#pragma once

#include <vector>

#include "platform/core/math.h"

namespace plat {

// The farthest depth of the kept scenery in each small tile of the screen, so a moving item
// that lies wholly behind it (legs and shoes behind the counter) is known to be hidden and
// need not be drawn. Only ever says "hidden" when every pixel the item could cover already
// shows something nearer, so it never hides a thing that would have shown.
class DepthOccluders {
 public:
  static constexpr int kTile = 16;  // pixels

  // depth holds width*height window depths (0 near, 1 far), bottom row first as GL reads them.
  void Build(int width, int height, const std::vector<float>& depth);
  void Clear();
  bool Empty() const { return far_.empty(); }

  // Whether a bounding sphere (world space) lies behind the scenery everywhere it could show,
  // seen through view and a perspective projection with the given near plane.
  bool HidesSphere(const Mat4& view, const Mat4& proj, float nearPlane, const Vec3& center,
                   float radius) const;

 private:
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
  std::vector<float> far_;  // per tile, bottom row first
};

}  // namespace plat
