#pragma once

// Template fields: "sortOrder" (int, default 0; higher draws later and is hit first),
// "referenceResolution" ([w, h], default [1080, 1920]),
// "screenMatchMode" ("Expand" (default), "MatchWidthOrHeight", "Shrink"),
// "matchWidthOrHeight" (0 = match width .. 1 = match height, default 0.5; MatchWidthOrHeight only).

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace plat {

class RectTransform;

// How the canvas scale follows the screen. Expand picks the smaller of the width and height
// ratios, so the whole reference layout always fits and extra room goes to the anchors;
// Shrink picks the larger; MatchWidthOrHeight blends the two ratios logarithmically.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// The root of a UI tree, drawn over the 3D scene. Its RectTransform covers the screen in canvas
// units (screen pixels / scaleFactor) with its lower-left corner at the parent's origin, so for a
// canvas at the scene root, world space is canvas units from the screen's lower-left corner.
// A Canvas below another Canvas is drawn as part of that one.
class Canvas : public Component {
 public:
  OLF_COMPONENT(Canvas)

  int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order);

  Vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.5f;

  static float ScaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);
  // Screen pixels per canvas unit for the engine's current screen size.
  float scaleFactor() const;
  // The canvas in canvas units.
  Vec2 size() const;

  // Screen pixels (origin lower-left) to canvas units (origin lower-left) and back.
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }
  // Screen pixels to the world space of this canvas's objects and back.
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(const Vec3& world) const;

  RectTransform* rectTransform() const;
  bool isRootCanvas() const { return root_; }

  // Follows the screen size and runs the layout pass; the UI calls it each frame.
  void UpdateLayout();

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  // Keeps layouts current even where no UI system runs (each frame, once for all canvases).
  void LateUpdate() override;

 private:
  void FollowScreen();

  int sortOrder_ = 0;
  bool root_ = false;
  bool registered_ = false;
};

}  // namespace plat
