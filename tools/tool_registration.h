#pragma once

namespace plat {
class ComponentRegistry;
}

// The drawer, the plate and the raw materials.
void RegisterMaterialComponents(plat::ComponentRegistry& registry);
// The hammer, the grinding rod, the mortar's relays and liquids.
void RegisterToolMechanicsComponents(plat::ComponentRegistry& registry);
// The working bottle and the bottle tray.
void RegisterBottleComponents(plat::ComponentRegistry& registry);
// The fragrance bottles of the palette, the straw and the labels over scene objects.
void RegisterPaletteComponents(plat::ComponentRegistry& registry);
