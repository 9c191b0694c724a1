/*
 * Registers this mask with the object's RectTransform while enabled; disabling clears the slot
 * only if it still holds this mask.
 */
#include "platform/ui/rect_mask_2d.h"

#include "platform/ui/rect_transform.h"

namespace plat {

void RectMask2D::OnEnable() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->AttachMask(this);
}

void RectMask2D::OnDisable() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform()); rt && rt->mask() == this) {
    rt->AttachMask(nullptr);
  }
}

}  // namespace plat
