/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a rectangle and a local position, and
 * keeps both current as any of them changes. Setters store the value, raise dirty flags and call
 * EnsureRect, which computes the rect and passes a change on to the children at once. Size fitters
 * and layout groups wait for LayoutSubtree, which walks down the flagged branches. Changes to the
 * local position from outside arrive through OnTransformChanged and are converted back into
 * anchoredPosition.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/templates.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"

namespace plat {

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Vec2 RectTransform::anchoredPosition() const {
  if (positionFromLocal_) const_cast<RectTransform*>(this)->EnsureRect(false);
  return anchoredPosition_;
}

const UiRect& RectTransform::rect() const {
  if (flags_ & kRectDirty) const_cast<RectTransform*>(this)->EnsureRect(false);
  return rect_;
}

void RectTransform::Invalidate(uint8_t flags) {
  flags_ |= flags;
  // Every ancestor of a dirty rect carries the subtree flag, so a pass can skip clean branches.
  for (Transform* t = parent(); t; t = t->parent()) {
    auto* p = dynamic_cast<RectTransform*>(t);
    if (!p) continue;  // a plain holder passes it on
    // An ancestor already flagged has passed the flag on to those above it, so the climb can stop
    // here.
    if (p->flags_ & kSubtreeDirty) break;
    p->flags_ |= kSubtreeDirty;
  }
}

// The flag must be raised first, as EnsureRect returns at once on a clean rect. A pure move leaves
// the parent's layout group alone.
void RectTransform::ParamsChanged(bool sizeChanged) {
  Invalidate(kRectDirty);
  if (sizeChanged) NotifyParentLayout();
  EnsureRect(false);
}

void RectTransform::SetAnchorMin(Vec2 v) {
  if (v == anchorMin_) return;
  anchoredPosition();  // settles a pending local position against the old anchors
  anchorMin_ = v;
  ParamsChanged(true);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  if (v == anchorMax_) return;
  anchoredPosition();
  anchorMax_ = v;
  ParamsChanged(true);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  ParamsChanged(true);
}

void RectTransform::SetPivot(Vec2 v) {
  if (v == pivot_) return;
  anchoredPosition();
  pivot_ = v;
  ParamsChanged(true);  // a layout group places children by their pivots
}

// An explicit position replaces a pending local one instead of settling it. While one is pending,
// even an equal value must be applied, because the transform stands somewhere else.
void RectTransform::SetAnchoredPosition(Vec2 v) {
  const bool pending = positionFromLocal_;
  positionFromLocal_ = false;
  if (v == anchoredPosition_ && !pending) return;
  anchoredPosition_ = v;
  ParamsChanged(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  anchoredPosition();
  sizeDelta_ = v;
  ParamsChanged(true);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With position 10, size 100
// and pivot 0.5 the offsets are -40 and 60; setting -20 gives size 80 and position 20, so the
// upper offset is still 60. The offsetMin() call also settles a pending position before
// anchoredPosition_ is read.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  const Vec2 size = sizeDelta_ - offset;
  const Vec2 pos = anchoredPosition_ + offset * (Vec2(1.0f) - pivot_);
  anchoredPosition_ = pos;
  sizeDelta_ = size;
  ParamsChanged(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  const Vec2 size = sizeDelta_ + offset;
  const Vec2 pos = anchoredPosition_ + offset * pivot_;
  anchoredPosition_ = pos;
  sizeDelta_ = size;
  ParamsChanged(true);
}

// Solves for the sizeDelta that yields the wanted size: in a parent 400 wide with anchors 0.25 and
// 0.75 the span is 200, so size 300 needs a delta of 100. Without a parent rect the delta is the
// size itself.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = static_cast<int>(axis);
  RectTransform* p = parentRect();
  const float parentSize = p ? p->rect().size()[i] : 0.0f;
  Vec2 d = sizeDelta_;
  d[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  anchoredPosition();
  const bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
  const int i = vertical ? 1 : 0;
  const bool far = edge == RectEdge::Top || edge == RectEdge::Right;
  anchorMin_[i] = anchorMax_[i] = far ? 1.0f : 0.0f;
  sizeDelta_[i] = size;
  // The position runs from the chosen edge to the pivot. For inset 10, size 100 and pivot 0.5 it
  // is 60 from the left or bottom edge and -60 from the right or top one.
  anchoredPosition_[i] = far ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
  ParamsChanged(true);
}

// Skips ParamsChanged, which would mark the calling group dirty again while it is placing its
// children. Only a real change raises the flag, so an unchanged child stays clean.
void RectTransform::SetLayoutPlacement(RectAxis axis, float inset, float size, bool fromTop) {
  anchoredPosition();
  const int i = static_cast<int>(axis);
  const Vec2 oldMin = anchorMin_, oldMax = anchorMax_, oldPos = anchoredPosition_,
             oldSize = sizeDelta_;
  anchorMin_[i] = anchorMax_[i] = fromTop ? 1.0f : 0.0f;
  sizeDelta_[i] = size;
  anchoredPosition_[i] = fromTop ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
  if (oldMin != anchorMin_ || oldMax != anchorMax_ || oldPos != anchoredPosition_ ||
      oldSize != sizeDelta_) {
    flags_ |= kRectDirty;  // the group's pass visits its children next
  }
}

void RectTransform::SetCanvasSize(bool driven, Vec2 size) {
  if (driven == canvasDriven_ && size == canvasSize_) return;
  canvasDriven_ = driven;
  canvasSize_ = size;
  Invalidate(kRectDirty);
  EnsureRect(false);
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  const UiRect& r = rect();
  out[0] = Vec3(r.x, r.y, 0.0f);
  out[1] = Vec3(r.x, r.y + r.height, 0.0f);
  out[2] = Vec3(r.x + r.width, r.y + r.height, 0.0f);
  out[3] = Vec3(r.x + r.width, r.y, 0.0f);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  GetLocalCorners(out);
  const Mat4& m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(out[i], 1.0f));
}

void RectTransform::AttachLayoutGroup(LayoutGroup* g) {
  layoutGroup_ = g;
  MarkLayoutDirty();
}

void RectTransform::AttachSizeFitter(ContentSizeFitter* f) {
  fitter_ = f;
  MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() { Invalidate(kLayoutDirty); }

// Climbs while each parent has both a group and a fitter, since only then can new content change
// the size the next parent sees. The first group without a fitter is still marked, then the climb
// ends.
void RectTransform::MarkLayoutInputDirty() {
  if (fitter_) MarkLayoutDirty();
  for (RectTransform* p = parentRect(); p; p = p->parentRect()) {
    if (!p->layoutGroup_) break;
    p->MarkLayoutDirty();
    if (!p->fitter_) break;  // a group of fixed size does not change what its parent sees
  }
}

void RectTransform::NotifyParentLayout() {
  if (RectTransform* p = parentRect(); p && p->layoutGroup_) p->MarkLayoutDirty();
}

void RectTransform::MarkChildrenDirty(bool inPass) {
  if (!gameObject()) return;
  bool any = false;
  for (GameObject* child : gameObject()->children()) {
    if (auto* c = dynamic_cast<RectTransform*>(child->transform())) {
      c->flags_ |= kRectDirty;
      any = true;
    }
  }
  // Inside a pass the children are visited next anyway; outside one they follow at once, so
  // world positions read right after a change are current (layout groups still wait for the
  // pass).
  if (!any || inPass) return;
  // Flags this rect and its ancestors so that the next pass comes down to these children.
  Invalidate(kSubtreeDirty);
  for (GameObject* child : gameObject()->children()) {
    if (!child->activeSelf()) continue;
    if (auto* c = dynamic_cast<RectTransform*>(child->transform())) c->EnsureRect(false);
  }
}

// Works from the top down: the parent is settled first because the anchors are fractions of its
// rectangle. A canvas-driven rect ignores its parent.
void RectTransform::EnsureRect(bool inPass) {
  if (!(flags_ & kRectDirty)) return;
  RectTransform* p = canvasDriven_ ? nullptr : parentRect();
  UiRect parentRect;
  if (p) {
    p->EnsureRect(inPass);
    parentRect = p->rect_;
  }
  // Cleared before the work, so that children updated below, which call back into this method on
  // their parent, return at once instead of recursing.
  flags_ &= ~kRectDirty;

  Vec2 size, pos;
  if (canvasDriven_) {
    size = canvasSize_;
    pos = pivot_ * size;
    positionFromLocal_ = false;
  } else {
    // For a parent spanning -200 to 200, anchors 0.25 and 0.75 land on -100 and 100. With pivot
    // 0.5 the reference point is 0, and a sizeDelta of 20 makes the width 220. With no parent rect
    // all of these points are zero.
    const Vec2 aMin = parentRect.min() + anchorMin_ * parentRect.size();
    const Vec2 aMax = parentRect.min() + anchorMax_ * parentRect.size();
    const Vec2 ref = aMin + (aMax - aMin) * pivot_;
    if (positionFromLocal_) {
      // The inverse of the position formula below, so the object stays where the local position
      // put it.
      anchoredPosition_ = Vec2(localPosition()) - ref;
      positionFromLocal_ = false;
    }
    size = aMax - aMin + sizeDelta_;
    pos = ref + anchoredPosition_;
  }
  const UiRect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  if (!(r == rect_)) {
    // Stored before the children are told, because they read it while updating.
    rect_ = r;
    MarkChildrenDirty(inPass);
    if (layoutGroup_ || fitter_) {
      if (inPass) {
        // Inside a pass LayoutSubtree tests this flag right after the call; outside one the
        // ancestors must be flagged too, or the pass would not get here.
        flags_ |= kLayoutDirty;
      } else {
        Invalidate(kLayoutDirty);
      }
    }
    if (graphic_) graphic_->OnRectChanged();
  }
  if (pos != Vec2(localPosition())) {
    // lastApplied_ still holds the old position during this call, so without the guard
    // OnTransformChanged would take the write for an outside move.
    applying_ = true;
    SetLocalPosition(Vec3(pos, localPosition().z));
    applying_ = false;
  }
  lastApplied_ = pos;
}

// The order matters: the rect first, then the fitter, which may resize it, then the group, which
// needs the final size to place children, and the children last. Flags are cleared before each
// step, so a change made during it stays marked.
void RectTransform::LayoutSubtree() {
  flags_ &= ~kSubtreeDirty;
  EnsureRect(true);
  if (flags_ & kLayoutDirty) {
    flags_ &= ~kLayoutDirty;
    if (fitter_) {
      fitter_->ApplyLayout();
      EnsureRect(true);
    }
    if (layoutGroup_) layoutGroup_->ApplyLayout();
  }
  if (gameObject()) LayoutChildren(*gameObject());
}

void RectTransform::LayoutChildren(GameObject& parent) {
  const auto& children = parent.children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* child = children[i];
    if (!child->activeSelf()) continue;
    if (auto* c = dynamic_cast<RectTransform*>(child->transform())) {
      // No flags means nothing below changed either, as Invalidate marks every RectTransform above
      // a change. Plain holders carry no flags and are always walked through.
      if (c->flags_ != 0) c->LayoutSubtree();
    } else {
      LayoutChildren(*child);  // a plain holder: look past it
    }
  }
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  Transform* p = parent();
  // hasParent_ forces this branch on the first call, when a null parent would otherwise look
  // unchanged.
  if (!(lastParent_ == Ref<Transform>(p)) || !hasParent_) {
    // The group left behind has to close the gap.
    if (auto* old = dynamic_cast<RectTransform*>(lastParent_.Get()); old && old->layoutGroup_) {
      old->MarkLayoutDirty();
    }
    lastParent_ = p;
    hasParent_ = true;
    Invalidate(kRectDirty);
    NotifyParentLayout();
  }
  // A position other than the last one written here came from outside. This is also tested after a
  // parent change, since reparenting can rewrite the local position.
  if (Vec2(localPosition()) != lastApplied_) {
    positionFromLocal_ = true;
    Invalidate(kRectDirty);
  }
  if (flags_ & kRectDirty) EnsureRect(false);
}

// The layout pass skips inactive objects, so the rect may be stale by now.
void RectTransform::OnEnable() {
  Invalidate(kRectDirty);
  NotifyParentLayout();
}

void RectTransform::OnDisable() { NotifyParentLayout(); }

// Absent fields keep their current values. Both anchors are applied in one step, and
// anchoredPosition goes last so that it overrides whatever position the earlier setters settled.
void RectTransform::Deserialize(FieldReader& fields) {
  Transform::Deserialize(fields);
  Vec2 v;
  Vec2 aMin = anchorMin_, aMax = anchorMax_;
  bool anchors = fields.Get("anchorMin", aMin);
  anchors = fields.Get("anchorMax", aMax) || anchors;
  if (anchors) SetAnchors(aMin, aMax);
  if (fields.Get("pivot", v)) SetPivot(v);
  if (fields.Get("sizeDelta", v)) SetSizeDelta(v);
  if (fields.Get("anchoredPosition", v)) SetAnchoredPosition(v);
}

RectTransform* CreateUiObject(Scene& scene, std::string name, Transform* parent) {
  GameObject* o = scene.CreateObject(std::move(name), parent);
  RectTransform* rt = o->ReplaceTransform<RectTransform>();
  rt->MarkLayoutDirty();
  // Lets a layout group on the parent make room for the new child.
  rt->NotifyParentLayout();
  return rt;
}

}  // namespace plat
