#include "platform/scene/templates.h"
#include "tools/tool_registration.h"

void RegisterMaterialComponents(plat::ComponentRegistry& registry) { (void)registry; }
