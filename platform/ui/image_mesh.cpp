/*
 * Turns a rectangle and a sprite's texture rectangle into quads and triangles for the image kinds.
 * Shapes are worked out in normalised 0..1 coordinates where possible, and At maps such a point to
 * a position and its matching texture coordinate together, so a partial fill crops the picture
 * instead of squeezing it. The functions keep no state; they append to the mesh passed in, whose
 * texture the caller selects.
 */
#include "platform/ui/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

UiMeshVertex At(const UiRect& r, const SpriteUv& uv, float nx, float ny) {
  return {{r.x + r.width * nx, r.y + r.height * ny}, uv.At(nx, ny)};
}

// Fits two border lengths into an extent, shrinking both evenly when they do not fit.
void FitBorders(float extent, float& a, float& b) {
  const float sum = a + b;
  if (sum > extent && sum > 0.0f) {
    // Borders of 20 and 40 in an extent of 30 give k = 0.5, hence 10 and 20. A negative extent
    // gives zero borders.
    const float k = std::max(0.0f, extent) / sum;
    a *= k;
    b *= k;
  }
}

}  // namespace

void AppendSimpleQuad(UiMesh& mesh, const UiRect& r, const SpriteUv& uv) {
  // Corners run lower-left, upper-left, upper-right, lower-right; the other quads here keep this
  // order.
  mesh.AddQuad(At(r, uv, 0, 0), At(r, uv, 0, 1), At(r, uv, 1, 1), At(r, uv, 1, 0));
}

void AppendSliced(UiMesh& mesh, const UiRect& r, const SpriteUv& uv, Vec2 spriteSize, Vec4 border,
                  bool fillCenter) {
  float left = border.x, bottom = border.y, right = border.z, top = border.w;
  FitBorders(r.width, left, right);
  FitBorders(r.height, bottom, top);
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
  const float sx = spriteSize.x > 0 ? spriteSize.x : 1.0f;
  const float sy = spriteSize.y > 0 ? spriteSize.y : 1.0f;
  // Texture cuts use the unshrunk border, so a shrunken corner still shows its whole artwork, only
  // smaller.
  const float us[4] = {0.0f, border.x / sx, 1.0f - border.z / sx, 1.0f};
  const float vs[4] = {0.0f, border.y / sy, 1.0f - border.w / sy, 1.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // Slices without area are dropped, such as the edge columns of a sprite with no left or
      // right border.
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      auto v = [&](int a, int b) -> UiMeshVertex { return {{xs[a], ys[b]}, uv.At(us[a], vs[b])}; };
      mesh.AddQuad(v(i, j), v(i, j + 1), v(i + 1, j + 1), v(i + 1, j));
    }
  }
}

void AppendFilled(UiMesh& mesh, const UiRect& r, const SpriteUv& uv, FillMethod method, int origin,
                  float amount, bool clockwise) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    float& lo = method == FillMethod::Horizontal ? x0 : y0;
    float& hi = method == FillMethod::Horizontal ? x1 : y1;
    if (origin == 1) {
      // Filling from the far end moves the low edge: 0.25 covers 0.75 to 1. Any origin other than
      // 1 fills from the low end.
      lo = 1.0f - amount;
    } else {
      hi = amount;
    }
    mesh.AddQuad(At(r, uv, x0, y0), At(r, uv, x0, y1), At(r, uv, x1, y1), At(r, uv, x1, y0));
    return;
  }
  // Radial: a fan from the centre; angles are taken in the rect's normalised square, so an
  // eighth of a turn always reaches a corner.
  static const Vec2 kOrigins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const Vec2 o = kOrigins[std::clamp(origin, 0, 3)];
  // With y up, a positive angle turns counterclockwise, so clockwise negates it.
  const float sign = clockwise ? -1.0f : 1.0f;
  auto boundary = [&](float angle) {
    const float c = std::cos(sign * angle), s = std::sin(sign * angle);
    Vec2 d(o.x * c - o.y * s, o.x * s + o.y * c);
    // Dividing by the larger component pushes the direction from the unit circle out to the
    // square's edge.
    d /= std::max(std::abs(d.x), std::abs(d.y));
    return d;
  };
  auto vertex = [&](Vec2 sq) { return At(r, uv, (sq.x + 1.0f) * 0.5f, (sq.y + 1.0f) * 0.5f); };
  constexpr float kPi = 3.14159265358979f;
  const float total = amount * 2.0f * kPi;
  const UiMeshVertex center = vertex(Vec2(0.0f));
  UiMeshVertex prev = vertex(boundary(0.0f));
  for (int k = 0; k < 4; ++k) {
    // Corners lie at 45, 135, 225 and 315 degrees from the origin. For an amount of 0.5 the sweep
    // is 180 degrees, so the first two get triangles and the closing one ends at 180.
    const float a = kPi * 0.25f + k * kPi * 0.5f;
    if (a >= total) break;
    Vec2 corner = boundary(a);
    // Snaps away rounding from the sine and cosine so the fan meets the exact corner.
    corner = Vec2(corner.x > 0 ? 1.0f : -1.0f, corner.y > 0 ? 1.0f : -1.0f);
    const UiMeshVertex next = vertex(corner);
    mesh.AddTriangle(center, prev, next);
    prev = next;
  }
  mesh.AddTriangle(center, prev, vertex(boundary(total)));
}

UiRect PreserveAspect(const UiRect& r, Vec2 spriteSize, Vec2 pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  const float rectRatio = r.width / r.height;
  UiRect out = r;
  // A relatively wider sprite keeps the width and loses height; otherwise the reverse. A 50x50
  // sprite in a 200x100 rect becomes 100 wide, and a pivot of 0.5 moves it right by 50.
  if (spriteRatio > rectRatio) {
    out.height = r.width / spriteRatio;
    out.y += (r.height - out.height) * pivot.y;
  } else {
    out.width = r.height * spriteRatio;
    out.x += (r.width - out.width) * pivot.x;
  }
  return out;
}

}  // namespace plat
