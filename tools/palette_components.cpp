/*
 * Hands the registry each of four component types together with the name it goes by, the name
 * matching the C++ class in every case.
 */
#include "platform/scene/templates.h"
#include "tools/fragrance_control.h"
#include "tools/scale_gauge.h"
#include "tools/straw_control.h"
#include "tools/tool_registration.h"
#include "tools/world_labels.h"

void RegisterPaletteComponents(plat::ComponentRegistry& registry) {
  registry.Register<FragranceControl>("FragranceControl");
  registry.Register<StrawControl>("StrawControl");
  registry.Register<WorldLabels>("WorldLabels");
  registry.Register<ScaleGauge>("ScaleGauge");
}
