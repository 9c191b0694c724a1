#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class Transform;
}

// Keeps the labels of a screen canvas over points of the 3D scene: on a Canvas object, every
// child rectangle is placed each frame where the main camera sees its anchor. The anchor of
// child i is child i of "anchors", or the canvas's own parent when no anchors are given. With
// "owners", label i also goes away once child i of owners holds nothing (its bottle is gone).
// Template fields: "anchors" (path), "owners" (path), "offset" (world offset, [x, y, z]).
class WorldLabels : public plat::Component {
 public:
  OLF_COMPONENT(WorldLabels)

  plat::Ref<plat::Transform> anchors;
  plat::Ref<plat::Transform> owners;
  plat::Vec3 offset{0.0f};

  // Places the labels for the camera's current pose.
  void Place();

  void Deserialize(plat::FieldReader& fields) override;
  void LateUpdate() override;
};
