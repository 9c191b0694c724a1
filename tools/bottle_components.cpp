#include "platform/scene/templates.h"
#include "tools/tool_registration.h"

void RegisterBottleComponents(plat::ComponentRegistry& registry) { (void)registry; }
