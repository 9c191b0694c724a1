/*
 * Ties the template names to their component types, so a template can ask for either one by name.
 */
#include "platform/fracture/fracture_components.h"

#include "platform/fracture/fracture.h"
#include "platform/fracture/fracture_manager.h"
#include "platform/scene/templates.h"

namespace plat {

void RegisterFractureComponents(ComponentRegistry& registry) {
  registry.Register<Fracture>("Fracture");
  registry.Register<FractureManager>("FractureManager");
}

}  // namespace plat
