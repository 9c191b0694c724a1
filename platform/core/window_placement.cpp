#include "platform/core/window_placement.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace plat {

namespace {
constexpr int kMinSize = 64;
constexpr int kMaxSize = 16384;
constexpr int kMaxCoordinate = 1 << 16;
}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto read = [&](const char* key, int min, int max, int& out) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer()) return false;
    const long long v = it->get<long long>();
    if (v < min || v > max) return false;
    out = static_cast<int>(v);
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
  tmp += ".tmp" + std::to_string(getpid());
  std::error_code ec;
  {
    std::ofstream out(tmp);
    out << doc.dump(2) << "\n";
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
