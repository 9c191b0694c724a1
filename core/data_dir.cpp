/*
 * Chooses the data folder from the environment without creating it.
 */
#include "core/data_dir.h"

#include <cstdlib>

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
  // An empty variable counts as unset; otherwise the result would be the relative path "olfactra".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "olfactra";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / "olfactra";
  }
  return fs::current_path() / "olfactra-data";
}
