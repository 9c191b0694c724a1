#pragma once

// Small scene helpers shared by the level screen's source files.

#include <string>

#include "core/game_manager.h"
#include "data/game_data.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace gameui {

inline void Show(plat::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
inline void Show(plat::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
inline bool Shown(const plat::GameObject* obj) { return obj && obj->activeSelf(); }
inline bool Shown(const plat::Component* c) { return c && c->gameObject()->activeSelf(); }

inline plat::GameObject* ObjectOf(plat::Component* c) { return c ? c->gameObject() : nullptr; }

inline plat::Transform* ChildAt(plat::Transform* t, int index) {
  return (t && index >= 0 && index < t->childCount()) ? t->GetChild(index) : nullptr;
}
inline plat::Transform* ChildAt(plat::Component* c, int index) {
  return c ? ChildAt(c->transform(), index) : nullptr;
}

// The shop's tunables, or the defaults when the scene has no start-up object.
inline const GameConfig& Config() {
  static const GameConfig defaults;
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->config : defaults;
}

inline Player& ThePlayer() { return GameData::Instance().jsonData.PlayerData; }

// A table row by id, or null when the id is outside the table.
template <class Row>
const Row* RowAt(const std::vector<Row>& rows, int id) {
  return id >= 0 && id < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(id)] : nullptr;
}

}  // namespace gameui
