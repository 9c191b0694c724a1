#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_context.h"
#include "platform/view/camera.h"

namespace plat {
class Canvas;
class Component;
class Engine;
class GameObject;
class RectTransform;
}  // namespace plat

// What the built-in player sees: where UI elements and scene objects are on screen and whether
// a finger put there would reach them. Positions are screen pixels from the lower left.
class ScreenView {
 public:
  explicit ScreenView(plat::Engine& engine) : engine_(engine) {}

  // Looks for the main camera again; once a frame, before anything else is asked.
  void Refresh();
  // The camera the screen shows the scene through, as of the last Refresh.
  const plat::Camera* camera() const { return camera_.Get(); }

  plat::Vec2 screenSize() const;
  // A point in root canvas units (1080 wide) on the screen.
  plat::Vec2 FromCanvas(plat::Vec2 canvasPoint) const;
  // Screen pixels per canvas unit of the root canvas.
  float canvasScale() const;

  // A point inside the UI element where the element (or one of its children) is the topmost
  // touch target; none while it is hidden, switched off, faded out, not interactable or
  // covered by another element.
  std::optional<plat::Vec2> UiTapPoint(const plat::GameObject* target);
  std::optional<plat::Vec2> UiTapPoint(const plat::Component* target);
  // The middle of a UI element's rectangle on screen, whether it can be tapped or not.
  std::optional<plat::Vec2> UiCentre(const plat::GameObject* target) const;

  // A point on the scene object that a finger can reach: on screen, under no UI element that
  // takes touches, and where the main camera sees the object (or a part of it) first.
  std::optional<plat::Vec2> SceneTapPoint(const plat::GameObject* target);
  // The middle of a scene object's solid parts on screen (its own place when it has none).
  std::optional<plat::Vec2> SceneCentre(const plat::GameObject* object) const;
  // Where a world point shows on screen; none behind the camera.
  std::optional<plat::Vec2> Project(const plat::Vec3& world) const;
  // Whether an element that takes touches lies under the point.
  bool UnderUi(plat::Vec2 screen);
  bool OnScreen(plat::Vec2 screen, float margin = 4.0f) const;

  // Whether the object shows: active in the scene and, for UI, not faded out.
  static bool Shown(const plat::GameObject* object);

  // The player's own drawing (its hand), which hides nothing from it.
  static constexpr const char* kOwnCanvas = "__AutoplayHand";

 private:
  plat::Canvas* CanvasOf(const plat::GameObject* object) const;
  bool TopmostIs(const plat::GameObject* target, plat::Vec2 screen);
  bool CameraSeesFirst(const plat::GameObject* target, plat::Vec2 screen, int pickLayers) const;

  struct Cover {
    plat::Vec2 lo, hi;
  };
  // The pictures the UI draws over the scene, gathered once per look at a scene object.
  void CollectCovers();
  void CollectCovers(const plat::RectTransform* rt, const plat::Canvas* canvas, float alpha,
                     Cover clip);
  bool Covered(plat::Vec2 screen) const;
  // A picture this opaque hides what lies behind it.
  static constexpr float kSeenAlpha = 0.5f;

  plat::Engine& engine_;
  std::vector<plat::UiHit> hits_;
  std::vector<Cover> covers_;
  plat::Ref<plat::Camera> camera_;
};

// Whether `object` is `root` or lies under it.
bool IsWithin(const plat::GameObject* object, const plat::GameObject* root);
