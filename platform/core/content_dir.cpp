/*
 * Picks the assets folder from the running program's location, falling back to the path fixed at
 * build time.
 */
#include "platform/core/content_dir.h"

#include <system_error>

namespace plat {

namespace fs = std::filesystem;

fs::path DefaultAssetsDirFor(const fs::path& exe) {
#if defined(OLFACTRA_INSTALLED_ASSETS)
  if (!exe.empty()) {
    const fs::path installed = (exe.parent_path() / OLFACTRA_INSTALLED_ASSETS).lexically_normal();
    std::error_code ec;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (fs::is_directory(installed / "configs", ec)) return installed;
  }
#endif
  return OLFACTRA_ASSETS_DIR;
}

fs::path DefaultAssetsDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return DefaultAssetsDirFor(ec ? fs::path() : exe);
}

}  // namespace plat
