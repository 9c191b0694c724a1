/*
 * Merges pixel boxes and bounds the window area a transformed 3D box can cover, falling back to
 * the whole window when a corner cannot be projected.
 */
#include "platform/render/screen_rect.h"

#include <algorithm>

namespace plat {

void ScreenRect::Add(const ScreenRect& o) {
  // An empty box still has coordinates: without this test a default one would drag x0 and y0 to 0.
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

ScreenRect ScreenRect::Whole(int width, int height) {
  return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

ScreenRect ProjectBox(const Mat4& viewProj, const Mat4& model, const Vec3& lo, const Vec3& hi,
                      int width, int height) {
  const Mat4 m = viewProj * model;
  ScreenRect r{1e30f, 1e30f, -1e30f, -1e30f};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const Vec4 clip = m * Vec4(corner, 1.0f);
    // Written as a negation so that a NaN w also takes the fallback.
    if (!(clip.w > 1e-6f)) return ScreenRect::Whole(width, height);
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
    // Clip y points up and window y down, so y/w = 1 lands on row 0 and -1 on height.
    const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height);
    r.x0 = std::min(r.x0, x);
    r.x1 = std::max(r.x1, x);
    r.y0 = std::min(r.y0, y);
    r.y1 = std::max(r.y1, y);
  }
  r.x0 -= 1.0f;
  r.y0 -= 1.0f;
  r.x1 += 1.0f;
  r.y1 += 1.0f;
  return r;
}

}  // namespace plat
