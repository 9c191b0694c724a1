/*
 * Loads and saves a window's position and size as a small JSON object. Reading accepts the four
 * values together or not at all, and writing swaps the finished file in with a rename.
 */
#include "platform/core/window_placement.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/json_read.h"

namespace plat {

namespace {
constexpr int kMinSize = 64;
constexpr int kMaxSize = 16384;
// Applied to both signs, since a monitor left of or above the main one has negative coordinates.
constexpr int kMaxCoordinate = 1 << 16;
}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  try {
    doc = ParseJson(text.str());
  } catch (const JsonTextError&) {
    return std::nullopt;
  }
  if (!doc.is_object()) return std::nullopt;
  // Sets out only when the key exists and its value passes the range check; one bad entry rejects
  // the whole placement.
  auto read = [&](const char* key, int min, int max, int& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return false;
    const std::optional<int> v = ReadWholeIn(*it, min, max);
    if (!v) return false;
    out = *v;
    return true;
  };
  WindowPlacement p;
  if (!read("x", -kMaxCoordinate, kMaxCoordinate, p.x) ||
      !read("y", -kMaxCoordinate, kMaxCoordinate, p.y) ||
      !read("width", kMinSize, kMaxSize, p.width) ||
      !read("height", kMinSize, kMaxSize, p.height)) {
    return std::nullopt;
  }
  return p;
}

bool WriteWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement) {
  const nlohmann::json doc = {{"x", placement.x},
                              {"y", placement.y},
                              {"width", placement.width},
                              {"height", placement.height}};
  std::filesystem::path tmp = file;
  // The process id keeps two running instances off the same temporary file.
  tmp += ".tmp" + std::to_string(getpid());
  std::error_code ec;
  {
    std::ofstream out(tmp);
    out << doc.dump(2) << "\n";
    // Closing flushes the buffered text, so a full disk shows in the stream state before the
    // rename replaces the old file.
    out.close();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (!ec) return true;
  std::filesystem::remove(tmp, ec);
  return false;
}

}  // namespace plat
