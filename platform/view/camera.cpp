/*
 * Turns a camera's transform and lens fields into matrices, screen points, rays and the
 * CameraView, and picks the main camera. Cameras enter and leave a list kept per engine as they
 * are enabled and disabled, and main() searches that list. The point and ray conversions share the
 * same two matrices at the screen's aspect, so they agree with each other.
 */
#include "platform/view/camera.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"

namespace plat {

namespace {

// The cameras that are on, so that finding the main one needs no walk through the scene.
struct EnabledCameras {
  std::vector<Ref<Camera>> list;
};

}  // namespace

void Camera::OnEnable() { engine().Service<EnabledCameras>().list.emplace_back(this); }

// Also sweeps out references whose camera is gone.
void Camera::OnDisable() {
  std::erase_if(engine().Service<EnabledCameras>().list,
                [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

// Counts the cameras that share the highest depth, so the scene is searched only on a tie: depths
// 0, 5, 5 end with tied at 2, while 0, 5 returns at once. Null without a current engine or an
// enabled camera.
Camera* Camera::main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  Camera* best = nullptr;
  int tied = 0;
  for (const Ref<Camera>& ref : engine->Service<EnabledCameras>().list) {
    Camera* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!best || c->depth > best->depth) {
      best = c;
      tied = 1;
    } else if (c->depth == best->depth) {
      ++tied;
    }
  }
  if (tied < 2) return best;
  // Cameras of equal depth: the first in the scene's order wins.
  for (Camera* c : engine->scene().FindObjectsOfType<Camera>()) {
    if (c->isActiveAndEnabled() && c->depth == best->depth) return c;
  }
  return best;
}

float Camera::Aspect() const {
  const Vec2 s = engine().screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

// Built from position and rotation only, so a scale on the object does not distort the view.
Mat4 Camera::ViewMatrix() const {
  const Transform* t = transform();
  return glm::inverse(glm::translate(Mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation()));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(Aspect()) * view;
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  // The view looks along -Z, so a point 10 units ahead has view.z -10 and returns 10. A negative z
  // means the point is behind the camera, where x and y come out mirrored, so check z first.
  return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Vec2 s = engine().screenSize();
  return Vec3(v.x * s.x, v.y * s.y, v.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Vec2 s = engine().screenSize();
  const Vec2 ndc(s.x > 0 ? screen.x / s.x * 2.0f - 1.0f : 0.0f,
                 s.y > 0 ? screen.y / s.y * 2.0f - 1.0f : 0.0f);
  const Mat4 inv = glm::inverse(ProjectionMatrix(Aspect()) * ViewMatrix());
  // Two depths under the same pixel give the line. Each must be divided by its own w before they
  // are subtracted. The ray starts at the first point, not at the camera's position.
  Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f);
  Vec4 farP = inv * Vec4(ndc, 1.0f, 1.0f);
  nearP /= nearP.w;
  farP /= farP.w;
  Ray r;
  r.origin = Vec3(nearP);
  r.direction = glm::normalize(Vec3(farP) - Vec3(nearP));
  return r;
}

CameraView Camera::View(int drawableWidth, int drawableHeight) const {
  CameraView v;
  v.position = transform()->position();
  v.rotation = transform()->rotation();
  v.fovY = fieldOfView;
  v.nearPlane = nearClipPlane;
  v.farPlane = farClipPlane;
  v.viewportWidth = drawableWidth;
  v.viewportHeight = drawableHeight;
  return v;
}

void Camera::Deserialize(FieldReader& f) {
  f.Get("fieldOfView", fieldOfView);
  f.Get("nearClipPlane", nearClipPlane);
  f.Get("farClipPlane", farClipPlane);
  f.Get("depth", depth);
}

}  // namespace plat
