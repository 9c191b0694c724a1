/*
 * Keeps 32 numbered layer names, with an empty string marking a free number. The free functions
 * answer from the current engine's table or, without an engine, from a shared one that has just
 * the built-in names.
 */
#include "platform/scene/layers.h"

#include "platform/core/engine.h"
#include "platform/scene/templates.h"

namespace plat {

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

bool LayerTable::Add(int layer, std::string name) {
  if (layer < 0 || layer >= kCount || !names_[static_cast<size_t>(layer)].empty()) return false;
  // Lookup returns the first match, so a second layer with the same name could never be found by
  // it.
  if (name.empty() || NameToLayer(name) >= 0) return false;
  names_[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

int LayerTable::NameToLayer(std::string_view name) const {
  for (int i = 0; i < kCount; ++i) {
    const std::string& n = names_[static_cast<size_t>(i)];
    // Unnamed entries are skipped; otherwise an empty name would match layer 3 of a fresh table
    // instead of giving -1.
    if (!n.empty() && n == name) return i;
  }
  return -1;
}

const char* LayerTable::LayerToName(int layer) const {
  if (layer < 0 || layer >= kCount) return "";
  return names_[static_cast<size_t>(layer)].c_str();
}

namespace {

const LayerTable& CurrentLayers() {
  static const LayerTable engineOnly;
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->components().layers() : engineOnly;
}

}  // namespace

int NameToLayer(std::string_view name) { return CurrentLayers().NameToLayer(name); }

const char* LayerToName(int layer) { return CurrentLayers().LayerToName(layer); }

}  // namespace plat
