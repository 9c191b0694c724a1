/*
 * Projects one world point per label onto the canvas after the frame's updates. Labels, anchors
 * and owners are matched purely by child index, so reordering one group without the others
 * attaches labels to the wrong points.
 */
#include "tools/world_labels.h"

#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/view/camera.h"

namespace {

// Where a label waits while its anchor is behind the camera.
const plat::Vec2 kOffScreen(-10000.0f, -10000.0f);

}  // namespace

void WorldLabels::Deserialize(plat::FieldReader& f) {
  f.GetRef("anchors", anchors);
  f.GetRef("owners", owners);
  f.Get("offset", offset);
}

void WorldLabels::LateUpdate() { Place(); }

void WorldLabels::Place() {
  const plat::Camera* camera = plat::Camera::main();
  const auto* canvas = gameObject()->GetComponent<plat::Canvas>();
  if (!camera || !canvas) return;
  plat::Transform* own = transform();
  plat::Transform* holder = anchors.Get();
  plat::Transform* owning = owners.Get();
  for (int i = 0; i < own->childCount(); ++i) {
    auto* label = dynamic_cast<plat::RectTransform*>(own->GetChild(i));
    if (!label || !label->gameObject()->activeSelf()) continue;
    if (owning) {
      plat::Transform* owner = i < owning->childCount() ? owning->GetChild(i) : nullptr;
      if (!owner || owner->childCount() == 0) {
        // Nothing here shows the label again: inactive labels are skipped above, so whoever
        // refills the owner must reactivate it.
        label->gameObject()->SetActive(false);
        continue;
      }
    }
    plat::Transform* anchor =
        holder ? (i < holder->childCount() ? holder->GetChild(i) : nullptr) : own->parent();
    if (!anchor) continue;
    const plat::Vec3 screen = camera->WorldToScreenPoint(anchor->position() + offset);
    // Pinned to the lower-left corner, so the position set next is measured from there whatever
    // anchors the template gave.
    label->SetAnchors(plat::Vec2(0.0f), plat::Vec2(0.0f));
    // A point with z at or below zero is not in front of the camera, and its projection would be
    // misleading.
    label->SetAnchoredPosition(screen.z > 0.0f ? canvas->ScreenToCanvas(plat::Vec2(screen))
                                               : kOffScreen);
  }
}
