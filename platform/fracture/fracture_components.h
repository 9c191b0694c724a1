#pragma once

namespace plat {

class ComponentRegistry;

// Template names: "Fracture", "FractureManager" (fields at the top of each header).
void RegisterFractureComponents(ComponentRegistry& registry);

}  // namespace plat
