#pragma once

// Template fields of every layout group: "padding" ([left, right, top, bottom], default 0),
// "childAlignment" ("UpperLeft" (default) … "LowerRight").

#include <vector>

#include "platform/assets/text_layout.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace plat {

class GameObject;
class RectTransform;

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const LayoutPadding&) const = default;
};

// Places the active children of its object. It runs in the canvas's layout pass, and only
// after its rectangle, its settings, its children or their preferred sizes changed.
class LayoutGroup : public Component {
 public:
  const LayoutPadding& padding() const { return padding_; }
  void SetPadding(const LayoutPadding& p);
  TextAlign childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAlign a);

  // Places the children now (the layout pass calls it).
  virtual void ApplyLayout() = 0;
  // The size this group wants for its children (for size fitters and enclosing groups).
  virtual Vec2 PreferredSize() = 0;

  // Marks the layout dirty when the active children or their order changed (the UI checks
  // this each frame; sibling moves have no other signal).
  void WatchChildren();

  RectTransform* rectTransform() const;

  // The size an object asks for in layouts: its LayoutElement's, else its own group's, else
  // its graphic's (text, sprite), else nothing (0).
  static Vec2 PreferredSizeOf(RectTransform& rt);
  // The size a group works with for a child along one axis: the preferred size when the group
  // controls it or the child fits its content, else the child's current size.
  static float ChildSize(RectTransform& child, int axis, bool controlSize);

  void Deserialize(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void MarkDirty();
  // The active RectTransform children in sibling order, into a buffer kept between calls.
  const std::vector<RectTransform*>& ActiveChildren();

 private:
  LayoutPadding padding_;
  TextAlign childAlignment_ = TextAlign::UpperLeft;
  std::vector<GameObject*> watched_;
  std::vector<RectTransform*> children_;
};

}  // namespace plat
