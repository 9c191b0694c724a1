#pragma once

#include <filesystem>
#include <optional>

namespace plat {

// Where a desktop window was and how large, in screen coordinates, so the next run opens it
// there again.
struct WindowPlacement {
  int x = 0, y = 0;
  int width = 0, height = 0;

  bool operator==(const WindowPlacement&) const = default;
};

// The placement kept in file; none when it is missing, unreadable or out of range.
std::optional<WindowPlacement> ReadWindowPlacement(const std::filesystem::path& file);
// Writes it under a temporary name and renames it, so a crash leaves the old file whole.
bool WriteWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);

}  // namespace plat
