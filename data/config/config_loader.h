#pragma once

#include <filesystem>

#include "data/config/config_error.h"
#include "data/config/config_tables.h"

// Loads the twelve tables from <configDir>/<Table>.json in the order Day, Translation, Level,
// Perfume, People, RawMaterial, Shop, Skin, Chest, Fragrance, Body, Cap, then checks them
// together (config_checker.h). Throws ConfigError on the first problem; `out` is then left
// partly filled and must not be used.
void LoadConfigTables(const std::filesystem::path& configDir, ConfigTables& out);
