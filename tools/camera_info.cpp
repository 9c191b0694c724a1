/*
 * Builds poses from JSON in three layers: the list reader calls the pose reader for each element,
 * and that calls the curve reader for its curve fields. Each outer layer catches what the inner
 * one throws and puts its own place in front.
 */
#include "tools/camera_info.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/templates.h"

CameraCurve CameraCurveFromJson(const nlohmann::json& j) {
  CameraCurve c;
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (!plat::ParseEase(name, c.ease))
      throw std::invalid_argument("unknown ease \"" + name + "\"");
    // The curve is left without keys, which is what makes the named ease apply.
    return c;
  }
  c.curve = plat::AnimationCurve::FromJson(j);
  return c;
}

CameraInfo CameraInfoFromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("a pose must be an object");
  CameraInfo info;
  for (const auto& [key, value] : j.items()) {
    try {
      if (key == "name") {
        plat::ReadValue(value, info.name);
      } else if (key == "pos") {
        plat::ReadValue(value, info.pos);
      } else if (key == "rot") {
        plat::ReadValue(value, info.rot);
      } else if (key == "fov") {
        plat::ReadValue(value, info.fov);
      } else if (key == "time") {
        plat::ReadValue(value, info.time);
      } else if (key == "moveCurve") {
        info.moveCurve = CameraCurveFromJson(value);
      } else if (key == "rotateCurve") {
        info.rotateCurve = CameraCurveFromJson(value);
      } else if (key == "fovCurve") {
        info.fovCurve = CameraCurveFromJson(value);
      } else {
        // Rejecting unknown keys means a misspelt "time" is reported instead of quietly leaving
        // the default of 2.
        throw std::invalid_argument("unknown field");
      }
    } catch (const std::exception& e) {
      throw std::invalid_argument("\"" + key + "\": " + e.what());
    }
  }
  // Checked after the loop because keys come in any order; the other fields fall back on
  // CameraInfo's defaults.
  if (!j.contains("pos") || !j.contains("rot")) {
    throw std::invalid_argument("a pose needs \"pos\" and \"rot\"");
  }
  return info;
}

std::vector<CameraInfo> CameraInfoListFromJson(const nlohmann::json& j) {
  if (!j.is_array()) throw std::invalid_argument("expected a list of poses");
  std::vector<CameraInfo> list;
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      list.push_back(CameraInfoFromJson(j[i]));
    } catch (const std::exception& e) {
      // A bad ease in the second pose reads: pose 1: "moveCurve": unknown ease "Foo".
      throw std::invalid_argument("pose " + std::to_string(i) + ": " + e.what());
    }
  }
  return list;
}
