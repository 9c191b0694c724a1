#include "platform/scene/templates.h"
#include "tools/tool_registration.h"

void RegisterToolMechanicsComponents(plat::ComponentRegistry& registry) { (void)registry; }
