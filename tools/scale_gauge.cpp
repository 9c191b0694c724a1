/*
 * Drives the measuring tube from the mortar's liquid. After the frame's updates it shows the body
 * only in the Palette state, then finds the liquid under the mortar, turns its level into a height
 * through the level controller, and stretches and colours the fill to match.
 */
#include "tools/scale_gauge.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/view/mesh_renderer.h"
#include "tools/level_link.h"
#include "tools/liquid_volume.h"
#include "tools/tool_support.h"

namespace {

constexpr float kEmptyFill = 0.001f;    // a fill never quite vanishes, so its top still shows
constexpr float kTopFraction = 0.899f;  // the scale reads up to just under nine tenths

}  // namespace

void ScaleGauge::Deserialize(plat::FieldReader& f) {
  f.GetRef("fill", fill);
  f.GetObjectRef("body", body);
}

void ScaleGauge::LateUpdate() {
  const LevelLink* gc = tools::Level();
  plat::GameObject* shown = body.Get();
  if (!gc || !shown) return;
  const bool dosing = gc->State() == GameState::Palette;
  if (shown->activeSelf() != dosing) shown->SetActive(dosing);
  plat::Transform* bar = fill.Get();
  plat::Transform* mortar = gc->Mortar();
  plat::Transform* liquidObject = mortar ? mortar->Find("Liquid") : nullptr;
  const LiquidVolume* liquid =
      liquidObject ? liquidObject->gameObject()->GetComponent<LiquidVolume>() : nullptr;
  if (!dosing || !bar || !liquid) return;
  const float bottom = gc->MarkHeight(0.0f);
  // Levels above the top fraction read as that fraction: 0.95 is shown as 0.899.
  shownHeight_ = gc->MarkHeight(std::clamp(liquid->level, 0.0f, kTopFraction));
  const float height = std::max(kEmptyFill, shownHeight_ - bottom);
  plat::Vec3 p = bar->localPosition();
  // The fill's mesh is centred on its origin, so it sits half its height above the bottom: from
  // 0.2 to 0.6 the height is 0.4 and the centre 0.4.
  p.y = bottom + height * 0.5f;
  bar->SetLocalPosition(p);
  plat::Vec3 s = bar->localScale();
  s.y = height;
  bar->SetLocalScale(s);
  if (auto* view = bar->gameObject()->GetComponent<plat::MeshRenderer>()) {
    // The same equal mix LiquidVolume uses for its surface; change both together.
    view->material.baseColor = glm::mix(liquid->liquidColor1, liquid->liquidColor2, 0.5f);
  }
}
