#pragma once

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/scene/component.h"

namespace plat {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, -1.0f};
};

// A perspective camera looking along its object's forward (-Z).
// Template fields: "fieldOfView" (vertical degrees), "nearClipPlane", "farClipPlane",
// "depth" (the highest enabled camera draws the scene).
class Camera : public Component {
 public:
  OLF_COMPONENT(Camera)

  float fieldOfView = 45.0f;
  float nearClipPlane = 0.1f;
  float farClipPlane = 100.0f;
  float depth = 0.0f;

  // The enabled camera with the highest depth, or null.
  static Camera* main();

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  float Aspect() const;
  // Viewport coordinates 0..1 from the lower left, z = distance along the view.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // Screen pixels from the lower left, z = distance along the view.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // A ray from the camera through a point in screen pixels (lower-left origin).
  Ray ScreenPointToRay(const Vec2& screen) const;
  CameraView View(int drawableWidth, int drawableHeight) const;

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace plat
