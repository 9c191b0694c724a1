#pragma once

// Small helpers the built-in player's moves share.

#include <string>

#include "platform/core/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "ui/game_ui.h"
#include "ui/ui_manager.h"

namespace autoplay {

inline plat::Ref<plat::GameObject> ObjectOf(const plat::Component* c) {
  return plat::Ref<plat::GameObject>(c ? c->gameObject() : nullptr);
}

// Game time: what the player's waits and reactions are measured in.
inline double Now(plat::Engine& engine) { return engine.time().time; }

inline GameUI* LevelScreen() {
  return dynamic_cast<GameUI*>(UIManager::Instance()->Find("GameUI"));
}

// "Sprites/Perfume/MorningRose" -> "MorningRose".
inline std::string SpriteName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace autoplay
