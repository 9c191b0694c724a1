#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

// A virtual camera: a pose that the rig's camera takes while this is enabled. It can follow
// an object (eased by `damping` seconds), aim at a point and shake.
// Template fields: "follow" (reference), "lookAt" (point), "fieldOfView", "damping",
// "noiseAmplitude" (scene units), "noiseFrequency" (Hz).
class CameraVirtual : public plat::Component {
 public:
  OLF_COMPONENT(CameraVirtual)

  plat::Ref<plat::Transform> follow;
  bool hasLookAt = false;
  plat::Vec3 lookAt{0.0f};
  float fieldOfView = 50.0f;  // the lens, in degrees
  float damping = 0.4f;
  float noiseAmplitude = 0.0f;
  float noiseFrequency = 0.0f;

  // Jumps to a pose (Euler degrees) and forgets any easing still under way.
  void Place(const plat::Vec3& position, const plat::Vec3& euler, float fov);
  // Moves toward the follow target and the aim for one frame; once per frame however often
  // it is called.
  void Step();
  // The pose the camera takes from it, shake included.
  plat::Vec3 OutputPosition() const;
  plat::Quat OutputRotation() const;

  void LateUpdate() override { Step(); }
  void Deserialize(plat::FieldReader& fields) override;

 private:
  int steppedFrame_ = -1;
  float noiseClock_ = 0.0f;
};
