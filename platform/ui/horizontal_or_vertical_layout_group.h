#pragma once

// Template fields (HorizontalLayoutGroup, VerticalLayoutGroup), besides those of LayoutGroup:
// "spacing" (float, default 0), "childControlWidth", "childControlHeight" (default false: a
// child keeps its own size), "childForceExpandWidth", "childForceExpandHeight" (default false:
// spare room is left over and the children are aligned in it).

#include "platform/ui/layout_group.h"

namespace plat {

// Lines children up along one axis, each after the previous one plus the spacing.
// Controlling a size sets the child to its preferred size; force-expand shares the spare room
// among the children (grown when their size is controlled, spaced out otherwise).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s);
  bool childControlWidth() const { return control_[0]; }
  bool childControlHeight() const { return control_[1]; }
  bool childForceExpandWidth() const { return expand_[0]; }
  bool childForceExpandHeight() const { return expand_[1]; }
  void SetChildControlSize(bool width, bool height);
  void SetChildForceExpand(bool width, bool height);

  void Deserialize(FieldReader& fields) override;

 protected:
  void Arrange(int axis);
  Vec2 Preferred(int axis);

 private:
  float spacing_ = 0.0f;
  bool control_[2] = {false, false};
  bool expand_[2] = {false, false};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  OLF_COMPONENT(HorizontalLayoutGroup)
  void ApplyLayout() override { Arrange(0); }
  Vec2 PreferredSize() override { return Preferred(0); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  OLF_COMPONENT(VerticalLayoutGroup)
  void ApplyLayout() override { Arrange(1); }
  Vec2 PreferredSize() override { return Preferred(1); }
};

}  // namespace plat
