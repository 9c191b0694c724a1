#pragma once

#include "platform/core/math.h"

namespace plat {

// A box of window pixels with the origin at the top left, as the UI counts them.
struct ScreenRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;

  bool Empty() const { return !(x1 > x0 && y1 > y0); }
  bool Overlaps(const ScreenRect& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  void Add(const ScreenRect& o);
  static ScreenRect Whole(int width, int height);
};

// Where a box given in model space (lo, hi) can show in a width x height window, one pixel
// wider all round; the whole window when part of it lies behind the eye.
ScreenRect ProjectBox(const Mat4& viewProj, const Mat4& model, const Vec3& lo, const Vec3& hi,
                      int width, int height);

}  // namespace plat
