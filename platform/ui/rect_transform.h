#pragma once

// Template fields (component type "RectTransform", given as the object's "transform"):
//   "anchorMin", "anchorMax", "pivot" — [x, y], normalised (defaults [0.5, 0.5])
//   "anchoredPosition" — [x, y] canvas units from the anchor reference point to the pivot
//   "sizeDelta" — [x, y] size beyond the anchors' span (default [100, 100])
//   and the Transform fields "position" (only z is kept), "rotation", "scale".

#include <cstdint>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace plat {

class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class Graphic;
class LayoutGroup;
class RectMask2D;
class Scene;

// An axis-aligned rectangle: x, y is the lower-left corner.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const UiRect&) const = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The placement of a UI object inside its parent's rectangle: anchors pick a region of the
// parent, sizeDelta grows it and anchoredPosition moves the pivot. Units are canvas units.
//
// A change applies at once to this rect and the anchored rects below it; layout groups and size
// fitters run in the layout pass each canvas makes once a frame (and before input and drawing),
// which visits only the branches where something changed, so a still screen costs nothing.
// Setting the Transform's local position directly (a tween, SetParent keeping world placement)
// moves anchoredPosition along with it. Below a plain Transform (a holder such as the layer of
// flying icons) a rect has no parent rectangle: its anchors meet at the holder's origin.
class RectTransform : public Transform {
 public:
  OLF_COMPONENT(RectTransform)

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // The lower-left and upper-right corners relative to their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // This object's rectangle in its own local space (the pivot is the origin).
  const UiRect& rect() const;
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors the axis to one parent edge and places the rectangle inset from it.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Corners lower-left, upper-left, upper-right, lower-right. World space is canvas units.
  void GetLocalCorners(Vec3 out[4]) const;
  void GetWorldCorners(Vec3 out[4]) const;

  RectTransform* parentRect() const;

  // The UI components on this object that the layout, raycast and drawing walks look at;
  // each sets itself here while enabled.
  Graphic* graphic() const { return graphic_; }
  CanvasGroup* canvasGroup() const { return group_; }
  RectMask2D* mask() const { return mask_; }
  LayoutGroup* layoutGroup() const { return layoutGroup_; }
  ContentSizeFitter* sizeFitter() const { return fitter_; }
  void AttachGraphic(Graphic* g) { graphic_ = g; }
  void AttachCanvasGroup(CanvasGroup* g) { group_ = g; }
  void AttachMask(RectMask2D* m) { mask_ = m; }
  void AttachLayoutGroup(LayoutGroup* g);
  void AttachSizeFitter(ContentSizeFitter* f);

  // Layout bookkeeping.
  // The layout controllers on this object (group, size fitter) must run again.
  void MarkLayoutDirty();
  // This object's preferred size changed (new text): the controllers that read it rerun.
  void MarkLayoutInputDirty();
  // The size beyond the anchors changed from outside the parent's layout group.
  void NotifyParentLayout();
  bool NeedsLayout() const { return flags_ != 0; }
  // Brings this branch up to date; the canvas calls it once a frame.
  void LayoutSubtree();

  // For layout groups: placement along one axis without telling the group about it.
  void SetLayoutPlacement(RectAxis axis, float insetFromMinEdge, float size, bool fromTop);
  // For the canvas: its root rectangle takes the canvas size and sits with its lower-left
  // corner at the parent's origin.
  void SetCanvasSize(bool driven, Vec2 size);

  void Deserialize(FieldReader& fields) override;

 protected:
  void OnTransformChanged() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum : uint8_t { kRectDirty = 1, kLayoutDirty = 2, kSubtreeDirty = 4 };

  void Invalidate(uint8_t flags);
  void EnsureRect(bool inPass);
  void MarkChildrenDirty(bool inPass);
  static void LayoutChildren(GameObject& parent);
  void ParamsChanged(bool sizeChanged);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f};

  UiRect rect_;
  Vec2 lastApplied_{0.0f};          // the local position this rect last wrote
  bool positionFromLocal_ = false;  // localPosition was set directly; anchoredPosition follows
  bool applying_ = false;
  bool canvasDriven_ = false;
  bool hasParent_ = false;
  Vec2 canvasSize_{0.0f};
  uint8_t flags_ = kRectDirty | kLayoutDirty;
  Ref<Transform> lastParent_;

  Graphic* graphic_ = nullptr;
  CanvasGroup* group_ = nullptr;
  RectMask2D* mask_ = nullptr;
  LayoutGroup* layoutGroup_ = nullptr;
  ContentSizeFitter* fitter_ = nullptr;
};

// Creates an object with a RectTransform under parent (null: a scene root).
RectTransform* CreateUiObject(Scene& scene, std::string name, Transform* parent);

}  // namespace plat
