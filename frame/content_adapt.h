#pragma once

// Template fields (component "ContentAdapt"): "layoutType" ("Vertical" (default) or
// "Horizontal"), the field `type` (a template's "type" names the component).

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace plat {
class HorizontalLayoutGroup;
class RectTransform;
class VerticalLayoutGroup;
}  // namespace plat

namespace Frame {

enum class LayoutType { Vertical = 0, Horizontal = 1 };

// Sizes a scroll view's content rectangle to the children its layout group lines up, so the
// view scrolls over exactly its content. The children are taken to be all of one size.
class ContentAdapt : public plat::Component {
 public:
  OLF_COMPONENT(ContentAdapt)

  LayoutType type = LayoutType::Vertical;
  plat::Ref<plat::VerticalLayoutGroup> vlg;
  plat::Ref<plat::HorizontalLayoutGroup> hlg;
  plat::Ref<plat::RectTransform> rect;
  float height = -1.0f;  // one child's height, measured once (again on _reset)
  float width = -1.0f;   // one child's width, measured once (again on _reset)

  void StartToAdapt(bool _reset = false);
  // Height := spacing × (n − 1) + top + bottom + height × n; width beyond the anchors 0.
  void AdaptVer(bool _reset);
  // Width beyond the anchors := spacing × (n − 1) + left + right + width × (n − 1), since the
  // anchors already span one child; then the content starts at the viewport's left edge.
  void AdaptHor(bool _reset);

  void Awake() override;
  void Deserialize(plat::FieldReader& fields) override;

 private:
  bool TakeRect();
};

}  // namespace Frame
