/*
 * Keeps a pose that chases its target a little each frame and hands it out with shake added. Place
 * resets it, Step advances it, and the two Output methods read it without changing anything, so
 * the shake never builds up in the transform.
 */
#include "tools/camera_virtual.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

void CameraVirtual::Place(const plat::Vec3& position, const plat::Vec3& euler, float fov) {
  transform()->SetPosition(position);
  transform()->SetEulerAngles(euler);
  fieldOfView = fov;
  noiseClock_ = 0.0f;
  steppedFrame_ = -1;
}

void CameraVirtual::Step() {
  const plat::Time& time = engine().time();
  if (steppedFrame_ == time.frameCount) return;
  steppedFrame_ = time.frameCount;
  const float dt = time.deltaTime;
  noiseClock_ += dt;
  // Frame-rate independent easing toward the target: the gap shrinks by e every `damping` s.
  const float k = damping > 0.0f ? 1.0f - std::exp(-dt / damping) : 1.0f;
  plat::Transform* t = transform();
  // With damping 0.4 and a 0.1 s frame, k is about 0.22, so the camera covers 22% of the remaining
  // gap.
  if (plat::Transform* target = follow.Get()) {
    t->SetPosition(glm::mix(t->position(), target->position(), k));
  }
  if (hasLookAt) {
    const plat::Vec3 dir = lookAt - t->position();
    // A target at the camera's own position gives no direction to normalise, so the rotation is
    // kept.
    if (glm::length(dir) > 1e-4f) {
      const plat::Quat aim = glm::quatLookAt(glm::normalize(dir), plat::Vec3(0, 1, 0));
      t->SetRotation(glm::slerp(t->rotation(), aim, k));
    }
  }
}

plat::Vec3 CameraVirtual::OutputPosition() const {
  plat::Vec3 p = transform()->position();
  if (noiseAmplitude > 0.0f && noiseFrequency > 0.0f) {
    // Three unrelated sines read as an irregular hand-held shake.
    const float w = 6.2831853f * noiseFrequency * noiseClock_;
    // The factors cap each axis: an amplitude of 0.1 shifts x by at most 0.1, y by 0.07 and z by
    // 0.04.
    p += noiseAmplitude * plat::Vec3(std::sin(w), std::sin(w * 1.37f + 1.1f) * 0.7f,
                                     std::sin(w * 0.73f + 2.3f) * 0.4f);
  }
  return p;
}

plat::Quat CameraVirtual::OutputRotation() const { return transform()->rotation(); }

void CameraVirtual::Deserialize(plat::FieldReader& fields) {
  fields.GetRef("follow", follow);
  if (fields.Get("lookAt", lookAt)) hasLookAt = true;
  fields.Get("fieldOfView", fieldOfView);
  fields.Get("damping", damping);
  fields.Get("noiseAmplitude", noiseAmplitude);
  fields.Get("noiseFrequency", noiseFrequency);
}
