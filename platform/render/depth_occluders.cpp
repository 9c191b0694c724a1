#include "platform/render/depth_occluders.h"

#include <algorithm>
#include <cmath>

namespace plat {

void DepthOccluders::Build(int width, int height, const std::vector<float>& depth) {
  Clear();
  if (width <= 0 || height <= 0 || depth.size() < static_cast<size_t>(width) * height) return;
  width_ = width;
  height_ = height;
  cols_ = (width + kTile - 1) / kTile;
  rows_ = (height + kTile - 1) / kTile;
  far_.assign(static_cast<size_t>(cols_) * rows_, 0.0f);
  for (int y = 0; y < height; ++y) {
    const float* row = depth.data() + static_cast<size_t>(y) * width;
    float* tiles = far_.data() + static_cast<size_t>(y / kTile) * cols_;
    for (int x = 0; x < width; ++x) {
      float& t = tiles[x / kTile];
      t = std::max(t, row[x]);
    }
  }
}

void DepthOccluders::Clear() {
  far_.clear();
  width_ = height_ = cols_ = rows_ = 0;
}

bool DepthOccluders::HidesSphere(const Mat4& view, const Mat4& proj, float nearPlane,
                                 const Vec3& center, float radius) const {
  if (far_.empty() || !(radius >= 0.0f)) return false;
  const Vec3 c = Vec3(view * Vec4(center, 1.0f));
  const float nearest = -c.z - radius;  // distance along the view to the sphere's front
  if (!(nearest > nearPlane)) return false;
  // The screen box of the sphere's bounding cube, all of it in front of the camera.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner =
        c + radius * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    const Vec4 clip = proj * Vec4(corner, 1.0f);
    if (!(clip.w > 0.0f)) return false;
    const float sx = (clip.x / clip.w * 0.5f + 0.5f) * width_;
    const float sy = (clip.y / clip.w * 0.5f + 0.5f) * height_;
    x0 = std::min(x0, sx);
    x1 = std::max(x1, sx);
    y0 = std::min(y0, sy);
    y1 = std::max(y1, sy);
  }
  // Off screen altogether is for culling to decide, not occlusion.
  if (x1 < 0.0f || y1 < 0.0f || x0 >= width_ || y0 >= height_) return false;
  const int tx0 = std::clamp(static_cast<int>(std::floor(x0 - 1.0f)), 0, width_ - 1) / kTile;
  const int tx1 = std::clamp(static_cast<int>(std::floor(x1 + 1.0f)), 0, width_ - 1) / kTile;
  const int ty0 = std::clamp(static_cast<int>(std::floor(y0 - 1.0f)), 0, height_ - 1) / kTile;
  const int ty1 = std::clamp(static_cast<int>(std::floor(y1 + 1.0f)), 0, height_ - 1) / kTile;
  // Window depth of the front of the sphere.
  const Vec4 front = proj * Vec4(0.0f, 0.0f, -nearest, 1.0f);
  const float depth = front.z / front.w * 0.5f + 0.5f;
  constexpr float kMargin = 1e-5f;  // a few steps of a 24-bit depth buffer
  for (int ty = ty0; ty <= ty1; ++ty) {
    const float* tiles = far_.data() + static_cast<size_t>(ty) * cols_;
    for (int tx = tx0; tx <= tx1; ++tx) {
      if (!(tiles[tx] + kMargin < depth)) return false;
    }
  }
  return true;
}

}  // namespace plat
