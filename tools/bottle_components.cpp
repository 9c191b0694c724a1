/*
 * Registers the bottle and tray components under the type names that templates use.
 */
#include "platform/scene/templates.h"
#include "tools/bottle_control.h"
#include "tools/tool_registration.h"
#include "tools/tray.h"

void RegisterBottleComponents(plat::ComponentRegistry& registry) {
  registry.Register<BottleControl>("BottleControl");
  registry.Register<Tray>("Tray");
}
