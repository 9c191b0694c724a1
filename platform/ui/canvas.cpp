/*
 * Fits a UI tree to the screen: a scale is derived from the screen and reference sizes, the root
 * RectTransform is given the screen's size in those units, and layout then runs beneath it. Only a
 * root canvas registers with the UI context, on enable, and registered_ guards each later call to
 * that context. The scale is computed on demand, so a screen change takes effect at the next use.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_context.h"

namespace plat {

void Canvas::SetSortOrder(int order) {
  if (order == sortOrder_) return;
  sortOrder_ = order;
  if (registered_) UiContextOf(engine()).CanvasOrderChanged();
}

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
  // A zero or negative size, such as a window with no area, would give a zero scale or a division
  // by zero.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float sx = screen.x / reference.x;
  const float sy = screen.y / reference.y;
  switch (mode) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float t = std::clamp(match, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
  // match 0.5 give 1, where a plain average would give 1.25.
  return std::exp2(std::log2(sx) * (1.0f - t) + std::log2(sy) * t);
}

float Canvas::scaleFactor() const {
  return ScaleFor(engine().screenSize(), referenceResolution, screenMatchMode, matchWidthOrHeight);
}

Vec2 Canvas::size() const { return engine().screenSize() / scaleFactor(); }

RectTransform* Canvas::rectTransform() const {
  return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
  RectTransform* rt = rectTransform();
  const Vec2 c = ScreenToCanvas(screen);
  if (!rt) return Vec3(c, 0.0f);
  // Canvas units start at the lower-left corner but local space need not: if the rectangle's
  // minimum is (-540, -960), canvas point (0, 0) is local (-540, -960). WorldToScreen subtracts
  // the same offset.
  return rt->TransformPoint(Vec3(c + rt->rect().min(), 0.0f));
}

Vec2 Canvas::WorldToScreen(const Vec3& world) const {
  RectTransform* rt = rectTransform();
  if (!rt) return CanvasToScreen(Vec2(world));
  const Vec3 local = rt->InverseTransformPoint(world);
  return CanvasToScreen(Vec2(local) - rt->rect().min());
}

void Canvas::FollowScreen() {
  if (RectTransform* rt = rectTransform(); rt && root_) rt->SetCanvasSize(true, size());
}

void Canvas::UpdateLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  FollowScreen();
  // A pass may dirty what it already visited (a fitted child resizing its group's input); a
  // few rounds settle any layout that has a fixed point.
  for (int i = 0; i < 4 && rt->NeedsLayout(); ++i) rt->LayoutSubtree();
}

void Canvas::LateUpdate() {
  if (registered_) UiContextOf(engine()).UpdateLayoutOncePerFrame(engine().time().frameCount);
}

void Canvas::Deserialize(FieldReader& f) {
  f.Get("sortOrder", sortOrder_);
  f.Get("referenceResolution", referenceResolution);
  std::string mode;
  if (f.Get("screenMatchMode", mode)) {
    if (mode == "Expand") {
      screenMatchMode = ScreenMatchMode::Expand;
    } else if (mode == "Shrink") {
      screenMatchMode = ScreenMatchMode::Shrink;
    } else if (mode == "MatchWidthOrHeight") {
      screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    } else {
      f.Fail("screenMatchMode must be Expand, Shrink or MatchWidthOrHeight, not \"" + mode + "\"");
    }
  }
  f.Get("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::OnEnable() {
  if (!rectTransform()) {
    Log::Warning("Canvas on \"" + gameObject()->Path() + "\" needs a RectTransform");
    return;
  }
  root_ = true;
  // One canvas anywhere above is enough to make this one nested; it then neither sizes itself to
  // the screen nor registers.
  for (GameObject* o = gameObject()->parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) root_ = false;
  }
  if (!root_) return;
  FollowScreen();
  UiContextOf(engine()).AddCanvas(this);
  registered_ = true;
}

void Canvas::OnDisable() {
  if (registered_) {
    // Ends the screen-driven size that FollowScreen set, so a disabled canvas no longer holds its
    // rectangle.
    if (RectTransform* rt = rectTransform()) rt->SetCanvasSize(false, Vec2(0.0f));
    UiContextOf(engine()).RemoveCanvas(this);
    registered_ = false;
  }
}

}  // namespace plat
