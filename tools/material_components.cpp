/*
 * Registers three components in the given registry, each under a string equal to its class name.
 */
#include "platform/scene/templates.h"
#include "tools/counter.h"
#include "tools/mark_material.h"
#include "tools/plate.h"
#include "tools/tool_registration.h"

void RegisterMaterialComponents(plat::ComponentRegistry& registry) {
  registry.Register<MarkMaterial>("MarkMaterial");
  registry.Register<Counter>("Counter");
  registry.Register<Plate>("Plate");
}
