/*
 * Runs a smooth curve through its points and samples it at near even speed. The constructor
 * measures the curve once into a table of running lengths, and Evaluate turns a share of the total
 * length back into a segment and a position in it. The points and segment count must be set before
 * the table is built.
 */
#include "platform/anim/catmull_rom_path.h"

#include <algorithm>

namespace plat {
namespace {
constexpr int kSamplesPerSegment = 16;
}

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, bool closed)
    : points_(std::move(points)), closed_(closed) {
  if (points_.size() < 2) closed_ = false;
  // Four points make 3 segments when open and 4 when closed, the last one leading back to the
  // first point.
  segments_ = points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - (closed_ ? 0 : 1);
  BuildTable();
}

Vec3 CatmullRomPath::Segment(int i, float s) const {
  const int n = static_cast<int>(points_.size());
  auto at = [&](int k) {
    // Adding n keeps the index positive: with 4 points, -1 wraps to 3. An open path repeats its
    // end point instead.
    if (closed_) return points_[((k % n) + n) % n];
    return points_[std::clamp(k, 0, n - 1)];
  };
  const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  const float s2 = s * s, s3 = s2 * s;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

void CatmullRomPath::BuildTable() {
  table_.clear();
  length_ = 0.0f;
  if (segments_ == 0) return;
  const int samples = segments_ * kSamplesPerSegment;
  table_.reserve(samples + 1);
  table_.push_back(0.0f);
  Vec3 prev = points_.front();
  for (int k = 1; k <= samples; ++k) {
    const float u = static_cast<float>(k) / kSamplesPerSegment;
    // The last sample has u equal to segments_, so it is taken as the end of the last segment.
    const int seg = std::min(static_cast<int>(u), segments_ - 1);
    const Vec3 p = Segment(seg, u - seg);
    length_ += glm::length(p - prev);
    table_.push_back(length_);
    prev = p;
  }
}

Vec3 CatmullRomPath::Evaluate(float t) const {
  if (points_.empty()) return Vec3(0.0f);
  if (segments_ == 0) return points_.front();
  t = std::clamp(t, 0.0f, 1.0f);
  float u;  // curve parameter, segments_ at the end
  if (length_ <= 0.0f) {
    u = t * segments_;
  } else {
    const float want = t * length_;
    auto hi = std::lower_bound(table_.begin(), table_.end(), want);
    // The lower limit of 1 covers want = 0, which has no entry before it. With lengths 0, 1, 3 and
    // want = 2, k is 2 and f is 0.5.
    const int k =
        std::clamp(static_cast<int>(hi - table_.begin()), 1, static_cast<int>(table_.size()) - 1);
    const float a = table_[k - 1], b = table_[k];
    const float f = b > a ? (want - a) / (b - a) : 0.0f;
    u = (k - 1 + f) / kSamplesPerSegment;
  }
  // Returns the end point itself, free of rounding.
  if (t >= 1.0f) return closed_ ? points_.front() : points_.back();
  const int seg = std::min(static_cast<int>(u), segments_ - 1);
  return Segment(seg, u - seg);
}

}  // namespace plat
