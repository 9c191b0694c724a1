/*
 * Resizes a RectTransform to its content's preferred size on the chosen axes. It attaches itself
 * to the RectTransform while enabled, and a change of fit mode marks the layout dirty so that a
 * later pass applies it.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace plat {

RectTransform* ContentSizeFitter::rectTransform() const {
  return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

void ContentSizeFitter::SetFit(FitMode horizontal, FitMode vertical) {
  if (fit_[0] == horizontal && fit_[1] == vertical) return;
  fit_[0] = horizontal;
  fit_[1] = vertical;
  if (RectTransform* rt = rectTransform()) rt->MarkLayoutDirty();
}

void ContentSizeFitter::ApplyLayout() {
  RectTransform* rt = rectTransform();
  if (!rt || !isActiveAndEnabled()) return;
  if (!Fits(0) && !Fits(1)) return;
  // Both axes are measured before either is resized, so setting the width cannot alter the height
  // used in this call.
  const Vec2 preferred = LayoutGroup::PreferredSizeOf(*rt);
  for (int axis = 0; axis < 2; ++axis) {
    // The index doubles as the RectAxis value, so 0 must stay horizontal and 1 vertical, as in
    // fit_.
    if (Fits(axis)) rt->SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), preferred[axis]);
  }
}

void ContentSizeFitter::Deserialize(FieldReader& f) {
  const char* keys[2] = {"horizontalFit", "verticalFit"};
  for (int axis = 0; axis < 2; ++axis) {
    std::string s;
    // An absent key leaves that axis as it was.
    if (!f.Get(keys[axis], s)) continue;
    if (s == "Unconstrained") {
      fit_[axis] = FitMode::Unconstrained;
    } else if (s == "MinSize") {
      fit_[axis] = FitMode::MinSize;
    } else if (s == "PreferredSize") {
      fit_[axis] = FitMode::PreferredSize;
    } else {
      f.Fail(std::string(keys[axis]) + " must be Unconstrained, MinSize or PreferredSize");
    }
  }
}

void ContentSizeFitter::OnEnable() {
  if (RectTransform* rt = rectTransform()) rt->AttachSizeFitter(this);
}

void ContentSizeFitter::OnDisable() {
  if (RectTransform* rt = rectTransform(); rt && rt->sizeFitter() == this) {
    rt->AttachSizeFitter(nullptr);
  }
}

}  // namespace plat
