#pragma once

#include <vector>

#include "platform/anim/catmull_rom_path.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

// A smooth camera track through waypoints (in the object's own space). A position on it runs
// from 0 at the first waypoint to MaxPos() at the last, travelled at an even speed.
// Template fields: "waypoints" (list of points, at least two).
class CameraPath : public plat::Component {
 public:
  OLF_COMPONENT(CameraPath)

  void SetWaypoints(std::vector<plat::Vec3> waypoints);
  const std::vector<plat::Vec3>& waypoints() const { return path_.points(); }

  float MaxPos() const;
  // The world point at a position, clamped to 0..MaxPos().
  plat::Vec3 EvaluatePosition(float pos) const;

  void Deserialize(plat::FieldReader& fields) override;

 private:
  plat::CatmullRomPath path_;
};
