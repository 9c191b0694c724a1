#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/anim/ease.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"

class CameraDollyCart;
class CameraPath;

// Which camera a rig drives.
enum class CameraType { MainCamera = 0, SkinCamera = 1 };

// The ease of one camera tween: an authored curve over normalised time when it has keys,
// else a named ease.
struct CameraCurve {
  plat::Ease ease = plat::Ease::InOutSine;
  plat::AnimationCurve curve;
};

// One authored camera pose.
struct CameraInfo {
  std::string name;  // a label for the author
  plat::Vec3 pos{0.0f};
  plat::Vec3 rot{0.0f};  // world Euler angles, degrees
  float fov = 50.0f;
  float time = 2.0f;
  CameraCurve moveCurve;
  CameraCurve rotateCurve;
  CameraCurve fovCurve;
};

// A dolly cart and the path it rides.
struct Track {
  plat::Ref<CameraDollyCart> cdc;
  plat::Ref<CameraPath> cp;
};

// JSON: a curve is an ease name ("InOutCubic") or a key list (see AnimationCurve).
// A pose is {"name", "pos", "rot", "fov", "time", "moveCurve", "rotateCurve", "fovCurve"};
// "pos" and "rot" are required. Both throw std::invalid_argument naming the bad field.
CameraCurve CameraCurveFromJson(const nlohmann::json& j);
CameraInfo CameraInfoFromJson(const nlohmann::json& j);
std::vector<CameraInfo> CameraInfoListFromJson(const nlohmann::json& j);
