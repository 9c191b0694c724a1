#pragma once

#include <filesystem>

// The default data folder: $XDG_DATA_HOME/olfactra, else ~/.local/share/olfactra.
std::filesystem::path DefaultDataDir();
