/*
 * Maps positions counted in waypoints onto a spline and returns world points, so a moved or turned
 * object carries its track along.
 */
#include "tools/camera_path.h"

#include <algorithm>

#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

void CameraPath::SetWaypoints(std::vector<plat::Vec3> waypoints) {
  path_ = plat::CatmullRomPath(std::move(waypoints));
}

float CameraPath::MaxPos() const {
  const size_t n = path_.points().size();
  // Four waypoints give 3; fewer than two leave nowhere to travel.
  return n < 2 ? 0.0f : static_cast<float>(n - 1);
}

plat::Vec3 CameraPath::EvaluatePosition(float pos) const {
  const auto& points = path_.points();
  if (points.empty()) return transform()->position();
  const float max = MaxPos();
  // Position 1.5 of 3 becomes 0.5. The test for a zero length avoids dividing by it.
  const float t = max > 0.0f ? std::clamp(pos, 0.0f, max) / max : 0.0f;
  const plat::Vec3 local = points.size() < 2 ? points.front() : path_.Evaluate(t);
  return transform()->TransformPoint(local);
}

void CameraPath::Deserialize(plat::FieldReader& fields) {
  std::vector<plat::Vec3> points;
  if (fields.Get("waypoints", points)) {
    if (points.size() < 2) fields.Fail("field \"waypoints\": a track needs at least two points");
    SetWaypoints(std::move(points));
  }
}
