/*
 * Supplies what the concrete layout groups share: settings, the list of children to place, and the
 * rules for measuring them. Enabling attaches the group to its RectTransform and registers it with
 * the UiContext; disabling undoes both. MarkDirty requests a new layout, and WatchChildren calls
 * it when the child list differs from the one last seen. Measuring recurses, since PreferredSizeOf
 * asks a nested group for its own preferred size.
 */
#include "platform/ui/layout_group.h"

#include "platform/core/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_alignment.h"
#include "platform/ui/ui_context.h"

namespace plat {

void LayoutGroup::SetPadding(const LayoutPadding& p) {
  if (p == padding_) return;
  padding_ = p;
  MarkDirty();
}

void LayoutGroup::SetChildAlignment(TextAlign a) {
  if (a == childAlignment_) return;
  childAlignment_ = a;
  MarkDirty();
}

RectTransform* LayoutGroup::rectTransform() const {
  return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

void LayoutGroup::MarkDirty() {
  if (RectTransform* rt = rectTransform()) {
    rt->MarkLayoutDirty();
    rt->MarkLayoutInputDirty();  // its preferred size may change too
  }
}

const std::vector<RectTransform*>& LayoutGroup::ActiveChildren() {
  // The buffer is reused, so a returned reference holds new contents after the next call on this
  // group. Nested groups fill their own buffers.
  children_.clear();
  for (GameObject* child : gameObject()->children()) {
    if (!child->activeSelf() || child->destroyPending()) continue;
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    if (!rt) continue;
    if (auto* e = child->GetComponent<LayoutElement>();
        e && e->isActiveAndEnabled() && e->ignoreLayout()) {
      continue;
    }
    children_.push_back(rt);
  }
  return children_;
}

void LayoutGroup::WatchChildren() {
  const auto& kids = gameObject()->children();
  size_t n = 0;
  bool same = true;
  for (GameObject* child : kids) {
    if (!child->activeSelf() || child->destroyPending()) continue;
    // Comparing by position catches reordering: A, B turned into B, A differs at once. A removed
    // last child leaves every position equal, which is why the count is checked too.
    if (n >= watched_.size() || watched_[n] != child) same = false;
    ++n;
  }
  if (same && n == watched_.size()) return;
  watched_.clear();
  for (GameObject* child : kids) {
    if (child->activeSelf() && !child->destroyPending()) watched_.push_back(child);
  }
  MarkDirty();
}

Vec2 LayoutGroup::PreferredSizeOf(RectTransform& rt) {
  Vec2 size(0.0f);
  Vec2 own;
  // A group takes precedence over a graphic on the same object, and the graphic is then not asked.
  if (LayoutGroup* g = rt.layoutGroup()) {
    size = g->PreferredSize();
  } else if (Graphic* gr = rt.graphic(); gr && gr->GetPreferredSize(own)) {
    size = own;
  }
  if (auto* e = rt.gameObject()->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
    for (int axis = 0; axis < 2; ++axis) {
      // Each axis is overridden separately: a preferred size of (80, -1) sets the width and keeps
      // the measured height. Zero is a real override.
      if (e->preferred(axis) >= 0.0f) size[axis] = e->preferred(axis);
    }
  }
  return size;
}

float LayoutGroup::ChildSize(RectTransform& child, int axis, bool controlSize) {
  if (controlSize) return PreferredSizeOf(child)[axis];
  // A child that fits its content will take its preferred size in this same pass.
  if (ContentSizeFitter* f = child.sizeFitter(); f && f->Fits(axis)) {
    return PreferredSizeOf(child)[axis];
  }
  return child.rect().size()[axis];
}

void LayoutGroup::Deserialize(FieldReader& f) {
  Vec4 p;
  // The order in the template is left, right, top, bottom.
  if (f.Get("padding", p)) padding_ = {p.x, p.y, p.z, p.w};
  std::string a;
  if (f.Get("childAlignment", a) && !ParseAlignment(a, childAlignment_)) {
    f.Fail("childAlignment must be one of UpperLeft … LowerRight, not \"" + a + "\"");
  }
}

void LayoutGroup::OnEnable() {
  if (RectTransform* rt = rectTransform()) {
    // From here PreferredSizeOf finds this group through the RectTransform.
    rt->AttachLayoutGroup(this);
    rt->MarkLayoutInputDirty();
  }
  UiContextOf(engine()).AddLayoutGroup(this);
  // Forgetting the old list makes the next WatchChildren mark the layout dirty if there is any
  // active child.
  watched_.clear();
}

void LayoutGroup::OnDisable() {
  // Detaches only itself, so another group attached in the meantime stays.
  if (RectTransform* rt = rectTransform(); rt && rt->layoutGroup() == this) {
    rt->AttachLayoutGroup(nullptr);
  }
  if (auto* ui = engine().FindService<UiContext>()) ui->RemoveLayoutGroup(this);
}

}  // namespace plat
