#pragma once

#include <filesystem>

namespace plat {

// The content the game runs with when none is named: the folder installed with the program
// (<prefix>/share/olfactra/assets beside <prefix>/bin), else the assets/ the build was made
// from.
std::filesystem::path DefaultAssetsDir();

// The same choice for a program at exe: the installed folder when it holds content.
std::filesystem::path DefaultAssetsDirFor(const std::filesystem::path& exe);

}  // namespace plat
