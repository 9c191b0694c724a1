/*
 * Lays children out in a line along one axis (0 is x, 1 is y) and aligns them on the other,
 * sharing one implementation between rows and columns. Arrange measures the children, decides what
 * happens to spare room, then places each child on both axes. Preferred adds up the same ChildSize
 * values without placing anything, so an enclosing group or size fitter can ask for the size
 * first. Setters mark the layout dirty only on a real change.
 */
#include "platform/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_alignment.h"

namespace plat {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  if (s == spacing_) return;
  spacing_ = s;
  MarkDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
  if (control_[0] == width && control_[1] == height) return;
  control_[0] = width;
  control_[1] = height;
  MarkDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
  if (expand_[0] == width && expand_[1] == height) return;
  expand_[0] = width;
  expand_[1] = height;
  MarkDirty();
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const auto& kids = ActiveChildren();
  // Returning here also keeps n above zero for the division below.
  if (kids.empty()) return;
  const UiRect& r = rt->rect();
  const LayoutPadding& p = padding();
  // Along x insets run from the left edge, along y from the top.
  const float padStart[2] = {p.left, p.top};
  const float padTotal[2] = {p.left + p.right, p.top + p.bottom};
  const float align[2] = {AlignmentX(childAlignment()), AlignmentFromTop(childAlignment())};
  const int cross = 1 - axis;
  const float n = static_cast<float>(kids.size());

  float total = spacing_ * (n - 1.0f);
  for (RectTransform* c : kids) total += ChildSize(*c, axis, control_[axis]);
  const float room = r.size()[axis] - padTotal[axis];
  // Spare room is split evenly: two children of 100 with spacing 10 in a room of 300 total 210, so
  // each gets 45 extra. Overfull rows get none and are not shrunk.
  const float extra = expand_[axis] && total < room ? (room - total) / n : 0.0f;
  float pos = padStart[axis];
  // Without expansion the line moves as one block; if it overflows, the negative remainder makes
  // it stick out according to the alignment.
  if (extra == 0.0f) pos += (room - total) * align[axis];

  const float crossRoom = r.size()[cross] - padTotal[cross];
  for (RectTransform* c : kids) {
    const float own = ChildSize(*c, axis, control_[axis]);
    const float slot = own + extra;
    const float size = control_[axis] ? slot : own;
    // An uncontrolled child keeps its own size and is aligned inside its wider slot; a controlled
    // one fills the slot, so this shift is zero.
    const float inset = pos + (slot - size) * align[axis];
    c->SetLayoutPlacement(static_cast<RectAxis>(axis), inset, size, axis == 1);
    pos += slot + spacing_;

    float crossSize = ChildSize(*c, cross, control_[cross]);
    // Across the line there is nothing to share, so an expanded child takes the full room.
    if (control_[cross] && expand_[cross]) crossSize = crossRoom;
    const float crossInset = padStart[cross] + (crossRoom - crossSize) * align[cross];
    c->SetLayoutPlacement(static_cast<RectAxis>(cross), crossInset, crossSize, cross == 1);
  }
}

Vec2 HorizontalOrVerticalLayoutGroup::Preferred(int axis) {
  const auto& kids = ActiveChildren();
  const LayoutPadding& p = padding();
  Vec2 size(p.left + p.right, p.top + p.bottom);
  const int cross = 1 - axis;
  float along = 0.0f, across = 0.0f;
  for (RectTransform* c : kids) {
    along += ChildSize(*c, axis, control_[axis]);
    across = std::max(across, ChildSize(*c, cross, control_[cross]));
  }
  // The guard prevents an empty group from subtracting one spacing.
  if (!kids.empty()) along += spacing_ * (static_cast<float>(kids.size()) - 1.0f);
  size[axis] += along;
  size[cross] += across;
  return size;
}

void HorizontalOrVerticalLayoutGroup::Deserialize(FieldReader& f) {
  LayoutGroup::Deserialize(f);
  f.Get("spacing", spacing_);
  f.Get("childControlWidth", control_[0]);
  f.Get("childControlHeight", control_[1]);
  f.Get("childForceExpandWidth", expand_[0]);
  f.Get("childForceExpandHeight", expand_[1]);
}

}  // namespace plat
