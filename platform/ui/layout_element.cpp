/*
 * Holds per-object layout overrides that LayoutGroup reads while measuring and collecting
 * children. Changes, enabling and disabling all pass through Changed.
 */
#include "platform/ui/layout_element.h"

#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"

namespace plat {

void LayoutElement::SetPreferredSize(float width, float height) {
  if (width == preferred_[0] && height == preferred_[1]) return;
  preferred_[0] = width;
  preferred_[1] = height;
  Changed();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (ignore == ignoreLayout_) return;
  ignoreLayout_ = ignore;
  Changed();
}

void LayoutElement::Changed() {
  // Both the object's own layout input and the parent's group are notified; without a
  // RectTransform there is nothing to notify.
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
    rt->MarkLayoutInputDirty();
    rt->NotifyParentLayout();
  }
}

void LayoutElement::Deserialize(FieldReader& f) {
  f.Get("preferredWidth", preferred_[0]);
  f.Get("preferredHeight", preferred_[1]);
  f.Get("ignoreLayout", ignoreLayout_);
}

}  // namespace plat
