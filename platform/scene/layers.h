#pragma once

#include <array>
#include <string>
#include <string_view>

namespace plat {

// Layer names and numbers (0..31), as objects, templates and ray-cast masks know them. The
// engine's own layers are always there; a game names its own before its content is loaded.
class LayerTable {
 public:
  static constexpr int kCount = 32;

  LayerTable();
  // Names a free layer; false (and nothing changes) when the number is out of range or
  // already named, or the name is empty or taken.
  bool Add(int layer, std::string name);
  int NameToLayer(std::string_view name) const;  // -1 when unknown
  const char* LayerToName(int layer) const;      // "" when unnamed

 private:
  std::array<std::string, kCount> names_;
};

// The current engine's layers (only the engine's own when there is no engine).
int NameToLayer(std::string_view name);
const char* LayerToName(int layer);

}  // namespace plat
