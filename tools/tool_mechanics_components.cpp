/*
 * Ties each tool component type to the name string it is created by in scene templates; a template
 * that uses another spelling no longer finds its type.
 */
#include "platform/scene/templates.h"
#include "tools/collider_hit.h"
#include "tools/grinding_rod_control.h"
#include "tools/hammer.h"
#include "tools/liquid_control.h"
#include "tools/liquid_volume.h"
#include "tools/tool_registration.h"

void RegisterToolMechanicsComponents(plat::ComponentRegistry& registry) {
  registry.Register<Hammer>("Hammer");
  registry.Register<GrindingRodControl>("GrindingRodControl");
  registry.Register<ColliderHit>("ColliderHit");
  registry.Register<LiquidControl>("LiquidControl");
  registry.Register<LiquidVolume>("LiquidVolume");
}
