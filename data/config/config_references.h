#pragma once

#include <filesystem>

#include "data/config/config_error.h"
#include "data/config/config_tables.h"

// Checks that every template and sprite a table row names is in the content folder: the
// drawer, customer and clothes templates, the bottle, cap, fragrance and effect templates and
// the pictures of perfumes, materials, bottles, caps and skins. Throws ConfigError naming the
// file, the row and the field of the first one missing.
void CheckConfigReferences(const ConfigTables& t, const std::filesystem::path& assetsDir);
