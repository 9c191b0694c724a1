/*
 * Registers itself on its object's RectTransform while enabled; without a RectTransform it does
 * nothing.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/ui/rect_transform.h"

namespace plat {

void CanvasGroup::Deserialize(FieldReader& f) {
  f.Get("alpha", alpha);
  f.Get("interactable", interactable);
  f.Get("blocksRaycasts", blocksRaycasts);
  f.Get("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::OnEnable() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) rt->AttachCanvasGroup(this);
}

void CanvasGroup::OnDisable() {
  // The slot is cleared only if it still holds this group, so another group attached since then
  // stays in place.
  if (auto* rt = dynamic_cast<RectTransform*>(transform()); rt && rt->canvasGroup() == this) {
    rt->AttachCanvasGroup(nullptr);
  }
}

}  // namespace plat
