#pragma once

#include "data/config/config_tables.h"

// Checks that the tables fit together and fit the scene: ids equal row positions, every id and
// level number that a row names exists, lists fill exactly the buttons and slots they are shown
// on, each level's steps can be walked, chest weights add up to 100, every table text has a
// translation. Throws ConfigError naming the file, row and field of the first problem.
void CheckConfigTables(const ConfigTables& tables);
